#pragma once
// Controls made with their objectName: tests and the language files find every control, action
// and grid of a screen by that name.
//
//   auto* save = named<QToolButton>(this, "T_Save");
//   QAction* quit = namedAction(this, "N_Exit", QStringLiteral("退出"));

#include <QAction>
#include <QString>
#include <QWidget>

namespace kelvork::ui {

template <class T>
T* named(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QAction* namedAction(QObject* parent, const char* name, const QString& text)
{
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace kelvork::ui
