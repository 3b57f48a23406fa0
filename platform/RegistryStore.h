#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The per-user registry key of a program, with its subkeys and values, kept in one text file:
// key Software\<maker>\<program> lives in $XDG_CONFIG_HOME/<maker>/<program>.conf (XDG default
// ~/.config). Values are 32-bit integers (DWORD) or strings, as in the registry; key and value
// names match without regard to case, as there.
//
// The file, read with LF or CR LF line ends and written with CR LF:
//
//   ; comment
//   "Name"=dword:0000000a      values of the key itself, before any section
//   [Global]                   a subkey (a deeper one is "[Sub\Deeper]", a section of its own)
//   "ComPort"=dword:00000001   dword: 1 to 8 hex digits
//   "Recent0"="/home/x/a.qcl"  string: \\ \" \r \n and \xHH escapes, other bytes as they are
//
// Blank lines and ";" comments are skipped; blanks around a line and around "=" are allowed. A
// file that is missing, unreadable or has any other line reads as no key at all; it stays as
// it is unless Flush() writes the store over it. Comments are not kept by Flush().
//
// One thread; the file is read once, at construction, and written only by Flush().
class RegistryStore {
public:
    // The store of the key at rootPath ("Software\\Ovek\\Klonra"), read from FileFor(rootPath).
    explicit RegistryStore(std::string rootPath);

    // The file of a root key: the key's components after "Software" as folders under the
    // config folder, the last one with ".conf".
    static std::string FileFor(std::string_view rootPath);
    const std::string& FilePath() const { return file_; }

    // Makes the key at path (the root, or "<root>\<subkey>") the current one. Read-only fails
    // when the key does not exist and creates nothing; OpenKey creates a missing key (in
    // memory, as every write, until Flush). Both fail for a path outside the root, one with an
    // empty name component, or one holding a line break.
    [[nodiscard]] bool OpenKeyReadOnly(std::string_view path);
    [[nodiscard]] bool OpenKey(std::string_view path);
    void CloseKey() { current_.reset(); }

    // A value of the current key; none when there is no current key, the value is missing, or
    // it has the other type.
    [[nodiscard]] std::optional<std::uint32_t> ReadDword(std::string_view name) const;
    [[nodiscard]] std::optional<std::string> ReadString(std::string_view name) const;
    // Sets a value of the current key; false when there is none or it was opened read-only.
    [[nodiscard]] bool WriteDword(std::string_view name, std::uint32_t value);
    [[nodiscard]] bool WriteString(std::string_view name, std::string_view value);

    // Writes the whole store to the file through a safe save, making its folder when missing.
    // False when it cannot; the old file then stays whole.
    [[nodiscard]] bool Flush();

private:
    using Value = std::variant<std::uint32_t, std::string>;
    struct NamedValue {
        std::string name;
        Value value;
    };
    struct Key {
        std::string name; // below the root; "" is the root itself
        std::vector<NamedValue> values;
    };

    bool Parse(std::string_view text);
    std::optional<std::string> SubkeyName(std::string_view path) const;
    Key* FindKey(std::string_view name);
    const Value* Find(std::string_view name) const;
    bool Write(std::string_view name, Value value);

    std::string root_;
    std::string file_;
    bool exists_ = false;   // the root key exists: the file was read, or a key was created
    std::vector<Key> keys_; // keys_[0] is the root
    std::optional<std::size_t> current_;
    bool writable_ = false;
};

} // namespace platform
