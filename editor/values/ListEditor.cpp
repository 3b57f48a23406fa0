/*
 * Turns pop-up choices, step keys and typed numbers into values of a list kept in the host's
 * layout cache. Edit handles a choice or a key and then shows the text of the resulting value;
 * EditByte wraps it for a byte. EditTyped deals with typed text and the keys that start typing,
 * and passes the rest on to Edit. Typed numbers and steps go through LoadedList, so that the list
 * is in the cache before it is searched.
 */
#include "editor/values/ListEditor.h"

#include "core/TextRoutines.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcFCache.h"
#include "editor/values/EditorProtocol.h"
#include "editor/values/ValueEditorHost.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace klonra {

namespace {

const cmcValueList& LoadedList(ValueEditorHost& host, std::string_view listName, int listCellId)
{
    cmcFCache& cache = host.LayoutCache();
    // A list already in the cache is not loaded a second time.
    if (cache.Find(listName, listCellId) == nullptr)
        cache.Load(listName, listCellId);
    return *cache.Find(listName, listCellId);
}

// The item nearest to the number, in layout order (line by line), the first of equally near
// ones; false for an empty list.
bool NearestItem(const cmcValueList& list, long long number, int& value)
{
    std::vector<const cmcValueList::Entry*> items;
    for (const auto& entry : list.byValue)
        items.push_back(&entry);
    // Without this order, equally near items would be settled by the order of byValue and not by
    // their place in the layout.
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        return a->line != b->line ? a->line < b->line : a->column < b->column;
    });
    long long best = -1;
    for (const auto* item : items) {
        const long long distance = std::llabs(static_cast<long long>(LeadingDecimal(item->text)) - number);
        // The strict comparison keeps the earlier item on a tie: for 6 between items 4 and 8 both
        // distances are 2, and 4 stays. A negative best means that no item has been seen yet.
        if (best < 0 || distance < best) {
            best = distance;
            value = item->value;
        }
    }
    return best >= 0;
}

} // namespace

int ListEditor::Step(ValueEditorHost& host, std::string_view listName, int listCellId, int value, int step)
{
    LoadedList(host, listName, listCellId);
    // Starts as the old value, which is returned if StepValue writes nothing.
    int out = value;
    host.LayoutCache().StepValue(listName, listCellId, value, step, out);
    return out;
}

EditResult ListEditor::Edit(ValueEditorHost& host, cmcCellCapsule& capsule, int& value, std::string_view listName,
                            int listCellId, std::optional<int> initialIndex)
{
    EditResult result;
    if (const cmcCellObj* choice = EditorProtocol::PopupChoice(capsule)) {
        // A choice from another list changes nothing here; the caller can act on its cell id.
        if (choice->cellId == listCellId) {
            value = choice->index;
            result.changed = true;
        }
    } else {
        switch (EditorProtocol::ActingKey(capsule)) {
        case EditorProtocol::kSpace:
            value = Step(host, listName, listCellId, value, 1);
            result.changed = true;
            break;
        case EditorProtocol::kBackspace:
            value = Step(host, listName, listCellId, value, -1);
            result.changed = true;
            break;
        case EditorProtocol::kEnter:
            // The index only sets where the list opens; value changes when the choice comes back
            // in a later call.
            host.OpenPopupList(capsule, listName, listCellId, initialIndex.value_or(value));
            result.answer = CellAnswer::kPopupOpened;
            break;
        default:
            break;
        }
    }
    EditorProtocol::Show(capsule, host.LayoutCache().ValueText(listName, listCellId, value));
    return result;
}

EditResult ListEditor::EditByte(ValueEditorHost& host, cmcCellCapsule& capsule, std::uint8_t& value,
                                std::string_view listName, int listCellId, std::optional<int> initialIndex)
{
    int wide = value;
    const EditResult result = Edit(host, capsule, wide, listName, listCellId, initialIndex);
    value = static_cast<std::uint8_t>(wide);
    return result;
}

EditResult ListEditor::EditTyped(ValueEditorHost& host, cmcCellCapsule& capsule, int& value, std::string_view listName,
                                 int listCellId)
{
    if (EditorProtocol::HasTypedText(capsule)) {
        EditResult result;
        std::string text = EditorProtocol::UpperCased(EditorProtocol::Trimmed(capsule.inputText));
        if (text.size() >= 2 && text.starts_with("OF"))
            text = "0";
        // "OFF" has become "0" by now and no longer starts with 'O', so this test stops texts such
        // as "ON" only. The order of the two tests matters.
        if (!(text.size() >= 2 && text[0] == 'O'))
            result.changed = NearestItem(LoadedList(host, listName, listCellId), LeadingDecimal(text), value);
        EditorProtocol::Show(capsule, host.LayoutCache().ValueText(listName, listCellId, value));
        return result;
    }
    const int key = EditorProtocol::ActingKey(capsule);
    if ((key >= '0' && key <= '9') || key == 'o' || key == 'O') {
        EditResult result;
        EditorProtocol::OpenEditorWithKey(capsule, result, key);
        return result;
    }
    return Edit(host, capsule, value, listName, listCellId);
}

} // namespace klonra
