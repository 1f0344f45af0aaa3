// The safety message windows: the blinking SRM alert and the SRM log with its in-box.
#pragma once
#include <QDialog>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace corvane {

class LangTexts;
class SafetyInbox;

class TfrmSRMRecordBox final : public QDialog {
    Q_OBJECT
public:
    TfrmSRMRecordBox(const SafetyInbox& inbox, const LangTexts& texts, QWidget* parent = nullptr);
    void rebuildInBox();
    void showInBox();
    void retranslate();
    QTableWidget* inBox() const { return StringGridInBox; }
    QTableWidget* outBox() const { return StringGridOutBox; }
    // The whole text of the selected in-box entry.
    QPlainTextEdit* messageBox() const { return txtMessage_; }

private:
    void showSelected();
    const SafetyInbox& inbox_;
    const LangTexts& texts_;
    QTabWidget* pages_ = nullptr;
    QTableWidget* StringGridInBox = nullptr;
    QTableWidget* StringGridOutBox = nullptr;
    QPlainTextEdit* txtMessage_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

class TfrmSRMAlertDialog final : public QDialog {
    Q_OBJECT
public:
    TfrmSRMAlertDialog(const LangTexts& texts, QWidget* parent = nullptr);

    // A new message: counts it and shows its text.
    void alert(const QString& text);
    int count() const { return count_; }
    QString alertText() const;
    QString openText() const;
    bool alertLabelVisible() const;
    // The blink step (every second while showing).
    void blinkTick();
    void btnOpenClick();
    void btnCloseClick();
    void retranslate();
    // Escape and Alt+F4 act as Close.
    void reject() override;

Q_SIGNALS:
    void openRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // The title bar's close acts as Close: the alert does not come back for the same messages.
    void closeEvent(QCloseEvent* event) override;

private:
    void stopBlinking();
    const LangTexts& texts_;
    int count_ = 0;
    int blink_ = 0;
    QLabel* lblAlramTextMsg = nullptr;
    QLabel* lblAlramTextNote = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* blinkTimer_ = nullptr;
};

}  // namespace corvane
