// "Alert History": every alert of the run with the times it was raised, acknowledged and cleared,
// newest first, and Export CSV.
#pragma once
#include <QDialog>

class QPushButton;
class QTableWidget;

namespace corvane {

class AlertHistory;
class LangTexts;
class Prompter;

class TfrmAlertHistory final : public QDialog {
    Q_OBJECT
public:
    TfrmAlertHistory(const AlertHistory& history, const LangTexts& texts, Prompter& prompter, QWidget* parent = nullptr);
    void retranslate();
    void refresh();
    // Asks for a file and writes the history to it as CSV; false when nothing was written.
    bool exportCsv();
    QTableWidget* grid() const { return grid_; }
    QString kindName(int kind) const;

private:
    const AlertHistory& history_;
    const LangTexts& texts_;
    Prompter& prompter_;
    QTableWidget* grid_ = nullptr;
    QPushButton* btnExport_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

}  // namespace corvane
