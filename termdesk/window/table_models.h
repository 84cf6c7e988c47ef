#pragma once
// The window's two lists as table models over plain rows: the terminals (configured ones, then
// TCP terminals that connected without being configured) and the persons of the chosen terminal.
// Header texts are set through setHeaderData, which is how the language file's captions arrive.

#include "terminal_commands.h"
#include "terminal_config.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace termdesk {

class HeaderedModel : public QAbstractTableModel {
public:
    explicit HeaderedModel(QStringList headers, QObject* parent)
        : QAbstractTableModel(parent)
        , headers_(std::move(headers))
    {
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(headers_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    QStringList headers_;
};

struct TerminalRow {
    TerminalEntry entry;
    bool configured = true;
    bool connected = false; // TCP terminals: connected to our server now
};

class TerminalListModel : public HeaderedModel {
public:
    explicit TerminalListModel(QObject* parent);
    void setRows(std::vector<TerminalRow> rows);
    const std::vector<TerminalRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;

    // State texts, set from the language file by the window.
    QString connectedText, notConnectedText, notConfiguredText;
    QString kindTexts[3]; // serial, TCP, dial-up

private:
    std::vector<TerminalRow> rows_;
};

class PersonListModel : public HeaderedModel {
public:
    explicit PersonListModel(QObject* parent);
    void setRows(std::vector<TerminalPerson> rows);
    const std::vector<TerminalPerson>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TerminalPerson> rows_;
};

} // namespace termdesk
