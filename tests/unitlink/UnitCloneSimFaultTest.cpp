// Every way a simulated unit can fail an exchange, with the box the program shows.
#include "tests/unitlink/UnitCloneSimFixture.h"

#include <optional>

namespace {

using namespace unitlinktest;
using sim::SimUnitFault;
using sim::SimUnitModel;

TEST_F(UnitCloneSimTest, FailuresEndWithTheirMessage)
{
    const struct {
        SimUnitModel model;
        // With no fault the simulated unit behaves well, and the row fails only because its access
        // code differs from the one the program sends.
        std::optional<SimUnitFault> fault;
        const char* kind;
        std::string box;
        // Compared only while the port is still there; in the PortGone rows the value is not
        // looked at.
        bool burst;                     // the abort burst reaches the unit
        // The default lets the rows leave the code out; only the wrong-code row gives its own,
        // 11111.
        const char* unitCode = "70958"; // the program sends 70958
    } rows[] = {
        {SimUnitModel::Xu48, SimUnitFault::Silence, "Read", CheckListBox("No answer from transceiver."), true},
        {SimUnitModel::Xu48, SimUnitFault::Absent, "Read", ErrorBox("- No XU-48 Unit."), true},
        {SimUnitModel::Xu48, std::nullopt, "Read", ErrorBox("- Five Digit Access Code error."), true, "11111"},
        {SimUnitModel::Xu48, SimUnitFault::UnknownUnit, "Read", ErrorBox("- Unknown Unit."), true},
        {SimUnitModel::Xu48, SimUnitFault::ShortRead, "Read", ErrorBox("- There is not enough data."), false},
        {SimUnitModel::Xu48, SimUnitFault::LongRead, "Read", ErrorBox("- Data Overflow."), true},
        {SimUnitModel::Xu48, SimUnitFault::BadRecord, "Read", CheckListBox("Illegal Data."), true},
        {SimUnitModel::Xu42, SimUnitFault::OneAck, "Write", CheckListBox("No answer from transceiver."), true},
        {SimUnitModel::Xu48, SimUnitFault::Chatter, "Read", CheckListBox("No answer from transceiver."), true},
        {SimUnitModel::Xu48, SimUnitFault::PortGone, "Write", CheckListBox("Cannot access COM1."), false},
        {SimUnitModel::Xu42, SimUnitFault::Absent, "Read", ErrorBox("- No XU-42 Unit."), true},
        {SimUnitModel::Xu42, SimUnitFault::PortGone, "Write", CheckListBox("Cannot access COM port."), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(sim::UnitModelName(row.model)) + " " +
                     (row.fault ? std::string(sim::UnitFaultName(*row.fault)) : "wrong code"));
        sim::SimUnitOptions options;
        options.model = row.model;
        options.accessCode = row.unitCode;
        if (row.fault)
            options.faults.insert(*row.fault);
        // The fixture is shared by all rows and its boxes pile up, so without this the count below
        // would include those of earlier rows.
        fakes_.boxes.ClearShown();
        Start(std::move(options));
        // Two bytes for each record, 498 for the XU-48 and 198 for the XU-42. The size comes from
        // config_, which Start sets for the row's model, so this has to follow Start.
        host_.image.assign(static_cast<std::size_t>(config_.recordCount * 2), 0x5A);
        Run(row.kind);
        EXPECT_EQ(Box(), row.box);
        // A write first asks for confirmation, and that box counts too: one box for a failed read,
        // two for a failed write. The failure's box is the last in both cases.
        EXPECT_EQ(fakes_.boxes.Shown().size(), std::string(row.kind) == "Read" ? 1u : 2u) << "one box for the failure";
        EXPECT_EQ(fakes_.boxes.Shown().back().caption, config_.title);
        // A read that fails part way must not hand over the words it already has.
        EXPECT_TRUE(host_.taken.empty());
        // HeardToTheEnd opens the unit's line again and sends a marker down it, which needs a port
        // that is still there.
        if (row.fault != SimUnitFault::PortGone) {
            // Compares both ways: a burst that is missing where one is due fails, and so does one
            // sent where none belongs, as after a short read.
            EXPECT_EQ(EndsWith(HeardToTheEnd(), Burst()), row.burst);
        }
    }
}

} // namespace
