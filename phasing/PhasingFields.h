#pragma once

#include <QString>
#include <array>

class QWidget;

// Magnitude and angle fields of phases A, B and C, in that order.
using PhaseFieldNames = std::array<const char *, 6>;

// The object names of one analysis page's inputs. The page is built with them, and the analysis
// and the protocol read the fields by them, so that a name is written once.
struct AnalysisPageFields
{
    const char *sensitivityAngle;  // a number field, or an editable list (ЭПЗ-1636)
    PhaseFieldNames voltages;      // all null on the pages without voltages
    PhaseFieldNames currents;
    const char *polarityReversed;  // the check box that turns the currents by 180°
};

namespace PhasingFields {
inline constexpr AnalysisPageFields ZeroSequence{
    "Edit73", {}, {"Edit66", "Edit68", "Edit69", "Edit70", "Edit71", "Edit72"}, "CheckBox2"};
inline constexpr AnalysisPageFields Overcurrent{
    "Edit78", {}, {"Edit81", "Edit82", "Edit83", "Edit84", "Edit85", "Edit86"}, "CheckBox4"};
inline constexpr AnalysisPageFields Epz{
    "ComboBox16", {"Edit90", "Edit91", "Edit92", "Edit93", "Edit94", "Edit95"},
    {"Edit96", "Edit97", "Edit98", "Edit99", "Edit100", "Edit101"}, "CheckBox6"};
inline constexpr AnalysisPageFields She{
    "Edit109", {"Edit103", "Edit104", "Edit105", "Edit106", "Edit107", "Edit108"},
    {"Edit115", "Edit116", "Edit117", "Edit118", "Edit119", "Edit120"}, "CheckBox7"};
inline constexpr AnalysisPageFields Rmop{
    "Edit112", {"Edit113", "Edit114", "Edit121", "Edit122", "Edit123", "Edit124"},
    {"Edit125", "Edit126", "Edit127", "Edit128", "Edit129", "Edit130"}, "CheckBox8"};
} // namespace PhasingFields

// What the named input of the form holds. A name the form lacks is a fault of the program: it is
// reported on the terminal and reads as empty (unticked, nothing chosen) instead of ending the program.
QString fieldText(const QWidget *form, const char *name);  // a number field or an editable list
bool ticked(const QWidget *form, const char *name);
int chosenItem(const QWidget *form, const char *name);     // a radio group's item, -1 for none
QString chosenText(const QWidget *form, const char *name); // that item's caption, simplified
