// The "Configuration" tab: the eight pages' controls over the page values of the context.
#pragma once
#include <QTabWidget>

#include <array>
#include <vector>

#include "PageRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace corvane::config {

class ConfigTexts;

// A destination or MOB name cell as typed: kept from the space to ')' and from '+' to '`', lower-case
// letters in upper case, anything else (the asterisk, characters above 'z', control keys) as '?'.
QString GridCellText(const QString& typed);

// How a page's state line looks: not read (grey), read, edited, written and verified, a fault.
enum class PageLook { NotRead, Read, Edited, Verified, Fault };

class PageWidgets final : public QTabWidget {
    Q_OBJECT
public:
    explicit PageWidgets(ConfigTexts& texts, QWidget* parent = nullptr);

    // Shows the values of one page (all when page < 0).
    void load(const ConfigPages& pages, int page = -1);
    // Takes what the user typed into the values of one page.
    void store(ConfigPages& pages, Page page) const;
    void storeAll(ConfigPages& pages) const;
    void showInland(bool on);
    void showFirmware(const QString& text);
    void selectGridRow(Page page, int row);  // 1-based
    void applyTexts();
    // "71 = Cargo, hazard category A" in the window's language (the report keeps ShipTypeText).
    [[nodiscard]] QString shipTypeCaption(int number) const;
    [[nodiscard]] Page currentConfPage() const { return static_cast<Page>(currentIndex()); }
    // The line above a page saying where its values come from; `enabled` false greys the page.
    void setPageState(Page page, const QString& text, PageLook look, bool enabled);
    [[nodiscard]] QString pageState(Page page) const;

Q_SIGNALS:
    void configClicked(corvane::config::Page page);
    void edited(corvane::config::Page page);  // the user changed a value of the page

private:
    QWidget* shipPage();
    QWidget* voyagePage();
    QWidget* cpaPage();
    QWidget* transceiverPage();
    QWidget* baudPage();
    QWidget* longRangePage();
    QWidget* destinationPage();
    QWidget* mobPage();
    QPushButton* configButton(Page page);
    QWidget* framed(Page page, QWidget* content);
    QLabel* caption(const char* section, const char* key);  // a label that follows the language
    void inlandEdited(int box);

    ConfigTexts& texts;
    bool loading = false;
    struct Caption {
        QWidget* widget;
        const char* section;
        const char* key;
    };
    std::vector<Caption> captions;
    std::vector<QPushButton*> configButtons;  // each page's Config button
    std::array<QLabel*, kPageCount> stateLabels{};
    std::array<QWidget*, kPageCount> contents{};
    // SHIP DATA
    QLineEdit* MaskEditMMSI;
    QLineEdit* MaskEditIMO;
    QLineEdit* lblEdtName;
    QLineEdit* lblEdtCallSign;
    std::array<QSpinBox*, 4> internal{};
    std::array<QSpinBox*, 4> external{};
    std::array<QLineEdit*, kInlandBoxCount> inland{};
    QWidget* inlandPanel;
    QWidget* spinPanel;
    QLabel* lblFirmVer;
    // VOYAGE
    QComboBox* cbxShipType;
    QLabel* stShipCargoType;
    QLineEdit* edtDraught;
    QSpinBox* CSpinEditPOB;
    QLineEdit* lblEdtDestination;
    QSpinBox* CSpinEditMonth;
    QSpinBox* CSpinEditDay;
    QSpinBox* CSpinEditHour;
    QSpinBox* CSpinEditMinute;
    QComboBox* ComboBoxNavStatus;
    // CPA
    QLineEdit* MaskEditCPA;
    QSpinBox* CSpinEditTCPA;
    QComboBox* ComboBoxCpaAlarmType;
    // TRANSCEIVER
    QComboBox* ComboBox_Tran_AisTx;
    QComboBox* ComboBox_Tran_DscRx;
    QComboBox* ComboBoxGpsVoltage;
    QLineEdit* Edit_N2K_DeviceInstance;
    // BAUD RATE
    std::array<QComboBox*, 8> baud{};
    // LR
    QComboBox* ComboBox_LR_Response;
    std::array<QCheckBox*, 10> lrFlags{};
    QCheckBox* CheckBox_LR_Msg27;
    QLineEdit* LabeledEdit_LR_ChA;
    QLineEdit* LabeledEdit_LR_ChB;
    // lists
    QTableWidget* StringGrid_Destination;
    QTableWidget* StringGrid_MOBList;
};

}  // namespace corvane::config
