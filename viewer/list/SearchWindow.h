// The modeless "Search" window: find a station by MMSI or name.
#pragma once
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace corvane {

class LangTexts;

enum class SearchMode { Mmsi = 0, Name = 1 };

// Searches slots after `selected`, wrapping to slot 0, once around (`selected` itself last).
// MMSI mode: the "%09d" MMSI contains the text; Name mode: the name contains it. Both are
// compared in upper case unless caseSensitive. -1 when nothing matches.
int findNextSlot(int count, int selected, const QString& text, SearchMode mode, bool caseSensitive,
                 const std::function<std::uint32_t(int)>& mmsiOf, const std::function<QString(int)>& nameOf);

class TfrmSearch final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSearch(QWidget* parent = nullptr);

    QString searchText() const;
    SearchMode mode() const;
    bool caseSensitive() const;
    void setMode(SearchMode mode);
    void setSearchText(const QString& text);
    void retranslate(const LangTexts& texts);

    QPushButton* findNextButton() const { return btnFindNext_; }
    QLineEdit* edit() const { return edit_; }

Q_SIGNALS:
    // fromButton: the "Find Next" button itself (not the menu item or F3).
    void findNextRequested(bool fromButton);

private:
    void modeChanged();

    QComboBox* cbxMode_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QCheckBox* cbxCase_ = nullptr;
    QPushButton* btnFindNext_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QGroupBox* boxVessel_ = nullptr;
    QGroupBox* boxOption_ = nullptr;
};

}  // namespace corvane
