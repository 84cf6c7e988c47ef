#pragma once
// The menu's operations on the database file: compaction (Y1 and its picture button), backup (B3)
// and initialisation (X2), each with its progress window, messages and log entry.

#include <QString>

#include <functional>

class QWidget;

namespace kelvork {
class TDM;
class ScreenRegistry;
} // namespace kelvork

namespace kelvork::maintenance {

// Compacts the database in place. Not connected: LinkDBError. A server connection, or a database
// that stays busy: CompactDBProcess3, nothing changed.
void compactDatabase(QWidget* parent, TDM& dm);

// Asks for a file (through `chooseFile`, which returns "" when cancelled) and writes a copy of
// the database there, with the extension ".db".
void backUpDatabase(QWidget* parent, TDM& dm, const std::function<QString()>& chooseFile);

// After the operator's confirmation: the pristine content of the program folder's Rud2003.bak
// replaces the database's content, the logged-in state is loaded again and the template folder
// goes.
void initialiseSystem(QWidget* parent, TDM& dm, ScreenRegistry& program);

} // namespace kelvork::maintenance
