// The safety message windows: the blinking SRM alert and the SRM log with its in-box.
#pragma once
#include <QDialog>

class QLabel;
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

private:
    const SafetyInbox& inbox_;
    const LangTexts& texts_;
    QTabWidget* pages_ = nullptr;
    QTableWidget* StringGridInBox = nullptr;
    QTableWidget* StringGridOutBox = nullptr;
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

Q_SIGNALS:
    void openRequested();

protected:
    void showEvent(QShowEvent* event) override;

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
