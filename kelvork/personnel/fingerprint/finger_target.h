#pragma once
// Whom an enrollment or comparison on the employee screen is for: the number in the entry field,
// when an employee row is chosen (or, for enrolling, an employee is being added or edited). A new
// employee's number that another employee already has is refused: his template would overwrite
// the other one's file.

#include "fingerprint_tab.h"

namespace kelvork {
class Database;
}

namespace kelvork::fingerprint {

struct EntryState {
    QString number;         // the entry field's text
    bool rowChosen = false; // at least one employee row is selected
    bool adding = false;
    bool editing = false;
};

FingerTarget enrollmentTarget(Database& db, const EntryState& entry);
FingerTarget comparisonTarget(const EntryState& entry);

} // namespace kelvork::fingerprint
