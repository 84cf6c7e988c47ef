#pragma once
// The variables of a report (Cell1, Cell100 ...): the report asks the screen for each by name
// while it is laid out, and the screen answers with a text. Names are compared without regard to
// case; a name the screen does not know gets no value and prints as empty text.
//
//   VariableTable vars;
//   vars.set("Cell1", operatorCaption + operatorName);
//   ReportDocument doc(def, rows, vars.lookup());
//
// or, for a screen that answers by itself:
//
//   VariableLookup lookup = [this](const QString& name) -> std::optional<QString> {
//       if (name.compare("Cell9", Qt::CaseInsensitive) == 0) return QString();
//       return std::nullopt;
//   };

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace kelvork::report {

// The screen's answer for a variable name; std::nullopt when it does not know the name.
using VariableLookup = std::function<std::optional<QString>(const QString& name)>;

// Fixed answers by name, compared without regard to case. The lookup it returns reads the table
// when asked: the table must outlive the lookup's use.
class VariableTable {
public:
    void set(const QString& name, const QString& value);
    std::optional<QString> value(const QString& name) const;
    VariableLookup lookup() const;

private:
    QHash<QString, QString> values_; // by lower-case name
};

// `text` with every "[Name]" (Name made of letters, digits and '_') replaced by lookup(Name), or by
// nothing when the lookup has no value. Other brackets and the replaced values are left as they are.
QString expandTemplate(const QString& text, const VariableLookup& lookup);

} // namespace kelvork::report
