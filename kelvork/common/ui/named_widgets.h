#pragma once
// Controls made with their objectName: tests and the language files find every control, action
// and grid of a screen by that name.
//
//   auto* save = named<QToolButton>(this, "T_Save");
//   QAction* quit = namedAction(this, "N_Exit", QStringLiteral("退出"));
//   QLabel* caption = namedLabel(this, "Label1", QStringLiteral("部门:"));

#include <QAction>
#include <QLabel>
#include <QPushButton>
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

// A control that shows `text` (a label, a button, a check box).
template <class T>
T* namedWithText(QWidget* parent, const char* name, const QString& text)
{
    auto* w = named<T>(parent, name);
    w->setText(text);
    return w;
}

inline QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    return namedWithText<QLabel>(parent, name, text);
}

inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    return namedWithText<QPushButton>(parent, name, text);
}

inline QAction* namedAction(QObject* parent, const char* name, const QString& text)
{
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace kelvork::ui
