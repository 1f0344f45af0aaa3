// The eight configuration pages: controls named as the window's, limits, and the copy to and
// from the page values.
#include "PageWidgets.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ConfigTexts.h"

namespace corvane::config {

namespace {

// Converts with Qt's UTF-8 reading of the std::string. The s below goes the other way through
// toStdString, so text round-trips between the page values and the controls.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

// A spin box that keeps what is typed: a number up to one digit longer than its limit stays as
// typed (a digit beyond the limit is not dropped), so that Config refuses it naming the limits.
// The arrows and the wheel stay within the limits.
class TypedSpinBox final : public QSpinBox {
public:
    // The widget's own range is widened past the real limit, so a typed value one digit too long
    // stays as typed. low and high keep the real limits for the arrows and the wheel.
    TypedSpinBox(QWidget* parent, int lo, int hi) : QSpinBox(parent), low(lo), high(hi) {
        // Finds the first power of ten above hi. For hi 511: 10 → 100 → 1000, so the range ends at
        // 9999 (four digits against three). For hi 63: 10 → 100, so it ends at 999.
        int wide = 10;
        while (wide <= hi) wide *= 10;
        setRange(lo, wide * 10 - 1);
    }
    // The current value is first pulled into [low, high], so a step from an over-limit value comes
    // back in range. With high 511, 900 stepped up gives 511, and stepped down gives 510.
    void stepBy(int steps) override { setValue(std::clamp(std::clamp(value(), low, high) + steps, low, high)); }

protected:
    // Judged against the real limits, not the widened range. Above high, only the down arrow is
    // live; at low, only the up arrow is live.
    [[nodiscard]] StepEnabled stepEnabled() const override {
        StepEnabled e = StepNone;
        if (value() > low) e |= StepDownEnabled;
        if (value() < high) e |= StepUpEnabled;
        return e;
    }

private:
    // The limits the arrows keep. The widget range itself reaches one digit further.
    int low, high;
};

// Every spin box is a TypedSpinBox. It carries the window's control name and is owned by parent
// through Qt's parent-child deletion.
QSpinBox* spin(QWidget* parent, const char* name, int lo, int hi) {
    auto* b = new TypedSpinBox(parent, lo, hi);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The validator is parented to the edit, so it goes with it. QRegularExpressionValidator checks
// the whole text, so "[0-9]{0,9}" accepts empty text or up to nine digits, and maxLength caps the
// typing as well.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength, const char* pattern = nullptr) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    if (pattern != nullptr) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), e));
    return e;
}

// Items are added in the given order; store and load work on these indexes, not on the item texts.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

}  // namespace

QString GridCellText(const QString& typed) {
    QString out;
    for (const QChar ch : typed) {
        const char16_t c = ch.unicode();
        // Two ranges, so that only '*' between them is turned into '?'.
        if ((c >= u' ' && c <= u')') || (c >= u'+' && c <= u'`')) {
            out += ch;
        } else if (c >= u'a' && c <= u'z') {
            out += QChar(static_cast<char16_t>(c - u'a' + u'A'));
        } else {
            out += QLatin1Char('?');
        }
    }
    // The cut comes after mapping, so a 25-character paste keeps its first 20 mapped characters.
    return out.left(20);
}

namespace {

// Grid cells: MMSI nine digits, texts upper case and at most 20 characters of what a sentence can carry.
class CellDelegate final : public QStyledItemDelegate {
public:
    // mmsiFirst marks a grid whose column 0 holds nine-digit numbers; every other column gets the
    // text rules.
    CellDelegate(bool mmsiColumnFirst, QObject* parent) : QStyledItemDelegate(parent), mmsiFirst(mmsiColumnFirst) {}
    // A new editor is made per edit. Column 0 of the MOB grid only takes digits; every other cell
    // is filtered by GridCellText on each keystroke.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* e = new QLineEdit(parent);
        if (mmsiFirst && index.column() == 0) {
            e->setMaxLength(9);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
        } else {
            e->setMaxLength(20);
            // textEdited is emitted for user typing only, so the setText below does not re-enter
            // this slot.
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& typed) {
                const QString kept = GridCellText(typed);
                if (kept != typed) {
                    // Mapping keeps the length, so the old cursor position is still valid after
                    // the text is replaced.
                    const int at = e->cursorPosition();
                    e->setText(kept);
                    e->setCursorPosition(at);
                }
            });
        }
        return e;
    }
    // The editor is always the QLineEdit made in createEditor, which makes the static_cast hold.
    // Upper-casing again leaves digits in the MMSI column as they are.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* e = static_cast<QLineEdit*>(editor);
        model->setData(index, e->text().toUpper());
    }

private:
    bool mmsiFirst;
};

// Rows never written have no item, so they read as empty text rather than a null dereference.
QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? QString() : item->text();
}

// Items are created on first write; setItem hands ownership to the table. Either path emits
// itemChanged, which load keeps silent through loading.
void setCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

}  // namespace

// Tabs are added in Page order, because currentConfPage casts the tab index to Page and applyTexts
// names tabs 0 to 7 by that order. applyTexts must run after every page exists, since it uses the
// grids and combo boxes built here.
PageWidgets::PageWidgets(ConfigTexts& t, QWidget* parent) : QTabWidget(parent), texts(t) {
    setObjectName(QStringLiteral("PageControlConf"));
    setUsesScrollButtons(false);  // every page's tab stays in sight: the window is as wide as the tabs need
    addTab(framed(Page::ShipData, shipPage()), QString());
    addTab(framed(Page::Voyage, voyagePage()), QString());
    addTab(framed(Page::Cpa, cpaPage()), QString());
    addTab(framed(Page::Transceiver, transceiverPage()), QString());
    addTab(framed(Page::BaudRate, baudPage()), QString());
    addTab(framed(Page::LongRange, longRangePage()), QString());
    addTab(framed(Page::Destination, destinationPage()), QString());
    addTab(framed(Page::AisMob, mobPage()), QString());
    applyTexts();
    // Starts with the A–D spin boxes shown and the inland boxes hidden, until load reports inland
    // mode.
    showInland(false);
}

// A page under its state line; every change the user makes to it is told by `edited`.
QWidget* PageWidgets::framed(Page page, QWidget* content) {
    // Page values index stateLabels and contents, so each page is framed once, at its own index.
    const auto i = static_cast<std::size_t>(page);
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* state = new QLabel(box);
    state->setObjectName(QStringLiteral("lblPageState%1").arg(static_cast<int>(page)));
    state->setWordWrap(true);
    v->addWidget(state);
    v->addWidget(content, 1);
    stateLabels[i] = state;
    contents[i] = content;
    // While loading is set, values written by load or selectGridRow do not count as user edits.
    const auto changed = [this, page] {
        if (!loading) Q_EMIT edited(page);
    };
    // findChildren searches recursively, so controls inside the ship page's panels and group boxes
    // are connected too. This runs after the page is fully built, so every control is found.
    for (auto* e : content->findChildren<QLineEdit*>()) connect(e, &QLineEdit::textEdited, this, changed);
    for (auto* b : content->findChildren<QSpinBox*>()) connect(b, &QSpinBox::valueChanged, this, changed);
    for (auto* c : content->findChildren<QComboBox*>()) connect(c, &QComboBox::currentIndexChanged, this, changed);
    for (auto* c : content->findChildren<QCheckBox*>()) connect(c, &QCheckBox::toggled, this, changed);
    // itemChanged covers the grids, whose editors are created later and are not found here.
    for (auto* t : content->findChildren<QTableWidget*>()) connect(t, &QTableWidget::itemChanged, this, changed);
    return box;
}

// Shows text and colour above the page and greys or enables the page's controls.
void PageWidgets::setPageState(Page page, const QString& text, PageLook look, bool enabled) {
    const auto i = static_cast<std::size_t>(page);
    QLabel* l = stateLabels[i];
    l->setText(text);
    static constexpr std::array<const char*, 5> kColours{"grey", "black", "#a05a00", "#007000", "#c00000"};
    // The colour is chosen by the PageLook value in enum order, from grey for NotRead through to
    // the last entry for Fault.
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(QLatin1String(kColours[static_cast<std::size_t>(look)])));
    // the fields grey; the Config button stays, so that a write that cannot be made is told
    for (QWidget* c : contents[i]->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only direct children are toggled; disabling a panel also disables the boxes inside it.
        // configButtons[i] is this page's button only because each page builder calls configButton
        // once, in Page order, from the constructor.
        if (i >= configButtons.size() || c != configButtons[i]) c->setEnabled(enabled);
    }
}

// Returns the state line's current text, as last set by setPageState.
QString PageWidgets::pageState(Page page) const { return stateLabels[static_cast<std::size_t>(page)]->text(); }

// The label starts without a parent and is reparented when a layout takes it. Section and key are
// kept as pointers to string literals, so applyTexts can look the text up again on a language
// change.
QLabel* PageWidgets::caption(const char* section, const char* key) {
    auto* l = new QLabel(texts.text(section, key));
    captions.push_back({l, section, key});
    return l;
}

// Buttons are appended in call order; setPageState relies on that order matching Page. The click
// is passed on with the page it belongs to.
QPushButton* PageWidgets::configButton(Page page) {
    auto* b = new QPushButton(texts.text("CONFIG_FILE", "Config_Page"));
    configButtons.push_back(b);
    b->setObjectName(QStringLiteral("btnConfig%1").arg(static_cast<int>(page)));
    connect(b, &QPushButton::clicked, this, [this, page] { Q_EMIT configClicked(page); });
    return b;
}

QWidget* PageWidgets::shipPage() {
    auto* w = new QWidget;
    auto* form = new QFormLayout;
    // MMSI and IMO take up to nine digits only; name and call sign are length-capped with no
    // character filter.
    MaskEditMMSI = edit(w, "MaskEditMMSI", 9, "[0-9]{0,9}");
    MaskEditIMO = edit(w, "MaskEditIMO", 9, "[0-9]{0,9}");
    lblEdtName = edit(w, "lblEdtName", 20);
    lblEdtCallSign = edit(w, "lblEdtCallSign", 7);
    form->addRow(caption("TAB_STATIC", "MMSI"), MaskEditMMSI);
    form->addRow(caption("TAB_STATIC", "IMO"), MaskEditIMO);
    form->addRow(caption("TAB_STATIC", "NAME"), lblEdtName);
    form->addRow(caption("TAB_STATIC", "CALLSIGN"), lblEdtCallSign);

    spinPanel = new QWidget(w);
    auto* grid = new QGridLayout(spinPanel);
    static constexpr std::array<const char*, 4> kInt{"CSpinEditA", "CSpinEditB", "CSpinEditC", "CSpinEditD"};
    static constexpr std::array<const char*, 4> kExt{"CSpinEditExtA", "CSpinEditExtB", "CSpinEditExtC", "CSpinEditExtD"};
    for (int i = 0; i < 4; ++i) {
        // The first two dimensions allow 0 to 511 and the last two 0 to 63. With the widened
        // ranges, the widgets accept up to 9999 and 999 as typed.
        const int hi = i < 2 ? 511 : 63;
        internal[static_cast<std::size_t>(i)] = spin(spinPanel, kInt[static_cast<std::size_t>(i)], 0, hi);
        external[static_cast<std::size_t>(i)] = spin(spinPanel, kExt[static_cast<std::size_t>(i)], 0, hi);
        // Row 0 holds the letters A to D over columns 1 to 4; rows 1 and 2 hold the internal and
        // external boxes.
        grid->addWidget(new QLabel(QString(QChar::fromLatin1("ABCD"[i]))), 0, i + 1);
        grid->addWidget(internal[static_cast<std::size_t>(i)], 1, i + 1);
        grid->addWidget(external[static_cast<std::size_t>(i)], 2, i + 1);
    }
    grid->addWidget(caption("TAB_STATIC", "IntGPSPosition"), 1, 0);
    grid->addWidget(caption("TAB_STATIC", "ExtGPSPosition"), 2, 0);

    // The inland boxes are line edits of five characters, not spin boxes. Each starts as "xxx.x"
    // until load writes the page values.
    inlandPanel = new QWidget(w);
    auto* ig = new QGridLayout(inlandPanel);
    static constexpr std::array<const char*, kInlandBoxCount> kInland{
        "EditInlandShipLength", "EditInlandShipBeam", "CSpin_InlandEditA", "CSpin_InlandEditB", "CSpin_InlandEditC",
        "CSpin_InlandEditD", "CSpinEditInlandExtA", "CSpinEditInlandExtB", "CSpinEditInlandExtC", "CSpinEditInlandExtD"};
    for (int i = 0; i < kInlandBoxCount; ++i) {
        QLineEdit* e = edit(inlandPanel, kInland[static_cast<std::size_t>(i)], 5);
        e->setText(QStringLiteral("xxx.x"));
        inland[static_cast<std::size_t>(i)] = e;
        // i is captured by value, so each box reports its own index to inlandEdited.
        connect(e, &QLineEdit::textEdited, this, [this, i] { inlandEdited(i); });
    }
    ig->addWidget(caption("CONFIG_FILE", "Length_Beam"), 0, 0);
    // Length and beam share row 0; the internal and external A–D boxes fill rows 1 and 2 in
    // columns 1 to 4.
    ig->addWidget(inland[kInlandLength], 0, 1);
    ig->addWidget(inland[kInlandBeam], 0, 2);
    for (int i = 0; i < 4; ++i) {
        ig->addWidget(inland[static_cast<std::size_t>(kInlandIntA + i)], 1, i + 1);
        ig->addWidget(inland[static_cast<std::size_t>(kInlandExtA + i)], 2, i + 1);
    }
    ig->addWidget(caption("TAB_STATIC", "IntGPSPosition"), 1, 0);
    ig->addWidget(caption("TAB_STATIC", "ExtGPSPosition"), 2, 0);

    // Filled by showFirmware; it is not part of the page values.
    lblFirmVer = new QLabel(w);
    lblFirmVer->setObjectName(QStringLiteral("lblFirmVer"));
    auto* v = new QVBoxLayout(w);
    v->addLayout(form);
    v->addWidget(caption("TAB_STATIC", "Dimension"));
    v->addWidget(spinPanel);
    v->addWidget(inlandPanel);
    v->addWidget(lblFirmVer);
    v->addStretch();
    v->addWidget(configButton(Page::ShipData));
    return w;
}

// Reads all ten boxes, reshapes the box just typed in with InlandBoxText, and passes the whole set
// to RecomputeInland. It then writes back each box whose text has changed.
void PageWidgets::inlandEdited(int box) {
    if (loading) return;
    ShipDataPage page;
    for (int i = 0; i < kInlandBoxCount; ++i) page.inland[static_cast<std::size_t>(i)] = s(inland[static_cast<std::size_t>(i)]->text());
    page.inland[static_cast<std::size_t>(box)] = InlandBoxText(page.inland[static_cast<std::size_t>(box)]);
    RecomputeInland(page);
    for (int i = 0; i < kInlandBoxCount; ++i) {
        QLineEdit* e = inland[static_cast<std::size_t>(i)];
        const QString text = q(page.inland[static_cast<std::size_t>(i)]);
        // Only boxes that differ are rewritten. setText moves the cursor to the end, so leaving
        // unchanged boxes alone keeps the cursor where the user is typing. setText does not emit
        // textEdited, so this does not loop.
        if (e->text() != text) e->setText(text);
    }
}

QWidget* PageWidgets::voyagePage() {
    auto* w = new QWidget;
    auto* form = new QFormLayout;
    QStringList types;  // the entry's index is the type number
    // Entries 0 to kMaxShipType are added in order; the texts here are replaced by shipTypeCaption
    // in applyTexts.
    for (int n = 0; n <= kMaxShipType; ++n) types << q(ShipTypeText(n));
    cbxShipType = combo(w, "cbxShipType", types);
    cbxShipType->setMaxVisibleItems(20);
    stShipCargoType = new QLabel(w);
    stShipCargoType->setObjectName(QStringLiteral("stShipCargoType"));
    // Index -1, meaning no selection, clears the number beside the list.
    connect(cbxShipType, &QComboBox::currentIndexChanged, this,
            [this](int i) { stShipCargoType->setText(i >= 0 ? QString::number(i) : QString()); });
    edtDraught = edit(w, "edtDraught", 4);
    edtDraught->setToolTip(QStringLiteral("(0 = not avaliable ~ 25.5 m) "));
    // Limit 8191; with the widened range, up to 99999 stays as typed.
    CSpinEditPOB = spin(w, "CSpinEditPOB", 0, 8191);
    CSpinEditPOB->setToolTip(QStringLiteral("(0 = not avaliable ~ 8191) "));
    lblEdtDestination = edit(w, "lblEdtDestination", 20);
    // ETA parts are spin boxes whose limits include 0 and the top values 12, 31, 24 and 60 as
    // shown.
    CSpinEditMonth = spin(w, "CSpinEditMonth", 0, 12);
    CSpinEditDay = spin(w, "CSpinEditDay", 0, 31);
    CSpinEditHour = spin(w, "CSpinEditHour", 0, 24);
    CSpinEditMinute = spin(w, "CSpinEditMinute", 0, 60);
    QStringList statuses;
    // Statuses keep the order of kNavStatuses, so the combo index is the status that store writes.
    for (const char* st : kNavStatuses) statuses << QLatin1String(st);
    ComboBoxNavStatus = combo(w, "ComboBoxNavStatus", statuses);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(cbxShipType, 1);
    typeRow->addWidget(stShipCargoType);
    form->addRow(caption("TAB_VOYAGE", "ShipType"), typeRow);
    form->addRow(caption("TAB_VOYAGE", "Draught"), edtDraught);
    form->addRow(caption("TAB_VOYAGE", "POB"), CSpinEditPOB);
    form->addRow(caption("TAB_VOYAGE", "Destination"), lblEdtDestination);
    auto* eta = new QHBoxLayout;
    // The ETA row reads month, day, hour, minute, left to right.
    for (QSpinBox* b : {CSpinEditMonth, CSpinEditDay, CSpinEditHour, CSpinEditMinute}) eta->addWidget(b);
    form->addRow(caption("TAB_VOYAGE", "ETA"), eta);
    form->addRow(caption("TAB_VOYAGE", "NAVSTATUS"), ComboBoxNavStatus);
    auto* v = new QVBoxLayout(w);
    v->addLayout(form);
    v->addStretch();
    v->addWidget(configButton(Page::Voyage));
    return w;
}

QWidget* PageWidgets::cpaPage() {
    auto* w = new QWidget;
    auto* form = new QFormLayout;
    // Up to two digits, then an optional point and one decimal. "12.5" and "3." pass, "123" does
    // not.
    MaskEditCPA = edit(w, "MaskEditCPA", 4, "[0-9]{0,2}(\\.[0-9]?)?");
    CSpinEditTCPA = spin(w, "CSpinEditTCPA", 0, 99);
    // Index 0 is ON and index 1 is OFF; store writes that index as the alarm value.
    ComboBoxCpaAlarmType = combo(w, "ComboBoxCpaAlarmType", {QStringLiteral("ON"), QStringLiteral("OFF")});
    form->addRow(caption("TAB_CPA", "CPA"), MaskEditCPA);
    form->addRow(caption("TAB_CPA", "TCPA"), CSpinEditTCPA);
    form->addRow(caption("TAB_CPA", "Alarm_Type"), ComboBoxCpaAlarmType);
    auto* v = new QVBoxLayout(w);
    v->addLayout(form);
    v->addStretch();
    v->addWidget(configButton(Page::Cpa));
    return w;
}

QWidget* PageWidgets::transceiverPage() {
    auto* w = new QWidget;
    auto* form = new QFormLayout;
    ComboBox_Tran_AisTx = combo(w, "ComboBox_Tran_AisTx", {QStringLiteral("ON"), QStringLiteral("OFF")});
    // A third, empty entry follows ON and OFF; applyTexts renames only the first two.
    ComboBox_Tran_DscRx = combo(w, "ComboBox_Tran_DscRx", {QStringLiteral("ON"), QStringLiteral("OFF"), QString()});
    ComboBoxGpsVoltage = combo(w, "ComboBoxGpsVoltage", {QStringLiteral("3.3V"), QStringLiteral("5V")});
    Edit_N2K_DeviceInstance = edit(w, "Edit_N2K_DeviceInstance", 3, "[0-9]{0,3}");  // above 252 is refused at Config
    form->addRow(caption("TAB_TRANSCEIVER", "AISTx"), ComboBox_Tran_AisTx);
    form->addRow(caption("TAB_TRANSCEIVER", "DSCRx"), ComboBox_Tran_DscRx);
    form->addRow(caption("TAB_TRANSCEIVER", "GPSAntVol"), ComboBoxGpsVoltage);
    form->addRow(caption("PAGE_STATE", "N2K_Instance"), Edit_N2K_DeviceInstance);
    auto* v = new QVBoxLayout(w);
    v->addLayout(form);
    v->addStretch();
    v->addWidget(configButton(Page::Transceiver));
    return w;
}

QWidget* PageWidgets::baudPage() {
    auto* w = new QWidget;
    auto* form = new QFormLayout;
    static constexpr std::array<const char*, 8> kNames{"cbxBaud_Pilot", "cbxBaud_Disp", "cbxBaud_LR", "cbxBaud_DGPS",
                                                       "cbxBaud_Sen1", "cbxBaud_Sen2", "cbxBaud_Sen3", "cbxBaud_USB"};
    static constexpr std::array<const char*, 8> kLabels{"PILOT", "DISP", "LONGRANGE", "DGPS", "SEN1", "SEN2", "SEN3", "USB"};
    for (std::size_t i = 0; i < 8; ++i) {
        QStringList rates;
        // Entry 7, the USB port, lists kUsbRates; the other seven list kPortRates. The page value
        // is the position in the list, not the rate.
        if (i == 7) {
            for (int r : kUsbRates) rates << QString::number(r);
        } else {
            for (int r : kPortRates) rates << QString::number(r);
        }
        baud[i] = combo(w, kNames[i], rates);
        form->addRow(caption("TAB_BAUD", kLabels[i]), baud[i]);
    }
    auto* v = new QVBoxLayout(w);
    v->addLayout(form);
    v->addStretch();
    v->addWidget(configButton(Page::BaudRate));
    return w;
}

QWidget* PageWidgets::longRangePage() {
    auto* w = new QWidget;
    auto* form = new QFormLayout;
    ComboBox_LR_Response = combo(w, "ComboBox_LR_Response", {QStringLiteral("Automatic"), QStringLiteral("Manual")});
    form->addRow(caption("TAB_LR", "Response"), ComboBox_LR_Response);
    auto* box = new QGroupBox(w);
    // The group box is registered like a caption, so applyTexts sets its title through the
    // QGroupBox cast.
    captions.push_back({box, "TAB_LR", "FunReply"});
    box->setObjectName(QStringLiteral("GroupBoxFunReply"));
    auto* bl = new QVBoxLayout(box);
    // The letter order is the replyFlags order that load and store use; applyTexts replaces these
    // texts with ItemA and the rest in the same order.
    static constexpr std::array<const char*, 10> kLetters{"A", "B", "C", "E", "F", "I", "O", "P", "U", "W"};
    for (std::size_t i = 0; i < 10; ++i) {
        lrFlags[i] = new QCheckBox(QLatin1String(kLetters[i]), box);
        lrFlags[i]->setObjectName(QStringLiteral("CheckBox_LR_%1").arg(QLatin1String(kLetters[i])));
        bl->addWidget(lrFlags[i]);
    }
    CheckBox_LR_Msg27 = new QCheckBox(QStringLiteral("ENABLE MSG 27"), w);
    CheckBox_LR_Msg27->setObjectName(QStringLiteral("CheckBox_LR_Msg27"));
    LabeledEdit_LR_ChA = edit(w, "LabeledEdit_LR_ChA", 4, "[0-9]{0,4}");
    LabeledEdit_LR_ChB = edit(w, "LabeledEdit_LR_ChB", 4, "[0-9]{0,4}");
    // Shown until load writes the long-range values.
    LabeledEdit_LR_ChA->setText(QStringLiteral("2002"));
    LabeledEdit_LR_ChB->setText(QStringLiteral("2003"));
    form->addRow(CheckBox_LR_Msg27);
    form->addRow(caption("TAB_LR", "ChANo"), LabeledEdit_LR_ChA);
    form->addRow(caption("TAB_LR", "ChBNo"), LabeledEdit_LR_ChB);
    auto* v = new QVBoxLayout(w);
    v->addLayout(form);
    v->addWidget(box);
    v->addStretch();
    v->addWidget(configButton(Page::LongRange));
    return w;
}

QWidget* PageWidgets::destinationPage() {
    auto* w = new QWidget;
    // Ten rows, one column. The delegate applies the text rules to every cell.
    StringGrid_Destination = new QTableWidget(10, 1, w);
    StringGrid_Destination->setObjectName(QStringLiteral("StringGrid_Destination"));
    StringGrid_Destination->setItemDelegate(new CellDelegate(false, StringGrid_Destination));
    StringGrid_Destination->horizontalHeader()->setStretchLastSection(true);
    auto* v = new QVBoxLayout(w);
    v->addWidget(StringGrid_Destination);
    v->addWidget(configButton(Page::Destination));
    return w;
}

QWidget* PageWidgets::mobPage() {
    auto* w = new QWidget;
    // Fifty rows of MMSI and name. The delegate keeps column 0 to digits only.
    StringGrid_MOBList = new QTableWidget(50, 2, w);
    StringGrid_MOBList->setObjectName(QStringLiteral("StringGrid_MOBList"));
    StringGrid_MOBList->setItemDelegate(new CellDelegate(true, StringGrid_MOBList));
    StringGrid_MOBList->horizontalHeader()->setStretchLastSection(true);
    auto* v = new QVBoxLayout(w);
    v->addWidget(StringGrid_MOBList);
    v->addWidget(configButton(Page::AisMob));
    return w;
}

void PageWidgets::applyTexts() {
    static constexpr std::array<const char*, 8> kSections{"TAB_STATIC", "TAB_VOYAGE", "TAB_CPA", "TAB_TRANSCEIVER",
                                                          "TAB_BAUD", "TAB_LR", "TAB_DESTINATION", "TAB_AIS_MOB"};
    static constexpr std::array<const char*, 8> kKeys{"STATIC", "VOYAGE", "CPA_TCPA", "TRANSCEIVER",
                                                      "BAUD_RATE", "LR", "DESTINATION", "AISMOB"};
    // Tab i is named from kSections[i] and kKeys[i], matching the Page order used in the
    // constructor.
    for (int i = 0; i < 8; ++i) setTabText(i, texts.text(kSections[static_cast<std::size_t>(i)], kKeys[static_cast<std::size_t>(i)]));
    StringGrid_Destination->setHorizontalHeaderLabels({texts.slot(TextSlot::HeaderDestination)});
    StringGrid_MOBList->setHorizontalHeaderLabels({texts.slot(TextSlot::HeaderMmsi), texts.slot(TextSlot::HeaderName)});
    // Only items 0 and 1 are renamed, so the third, empty DSC entry stays empty.
    const auto onOff = [this](QComboBox* c) {
        c->setItemText(0, texts.slot(TextSlot::On));
        c->setItemText(1, texts.slot(TextSlot::Off));
    };
    onOff(ComboBoxCpaAlarmType);
    onOff(ComboBox_Tran_AisTx);
    onOff(ComboBox_Tran_DscRx);
    ComboBoxGpsVoltage->setItemText(0, texts.slot(TextSlot::Volt33));
    ComboBoxGpsVoltage->setItemText(1, texts.slot(TextSlot::Volt5));
    ComboBox_LR_Response->setItemText(0, texts.slot(TextSlot::Automatic));
    ComboBox_LR_Response->setItemText(1, texts.slot(TextSlot::Manual));
    CheckBox_LR_Msg27->setText(texts.text("TAB_LR", "Enable27"));
    static constexpr std::array<const char*, 10> kItems{"ItemA", "ItemB", "ItemC", "ItemE", "ItemF", "ItemI", "ItemO", "ItemP", "ItemU", "ItemW"};
    for (std::size_t i = 0; i < 10; ++i) lrFlags[i]->setText(texts.text("TAB_LR", kItems[i]));
    // Both label and group-box captions take their text from the stored section and key; any other
    // widget type would be skipped.
    for (const Caption& c : captions) {
        if (auto* l = qobject_cast<QLabel*>(c.widget)) l->setText(texts.text(c.section, c.key));
        if (auto* g = qobject_cast<QGroupBox*>(c.widget)) g->setTitle(texts.text(c.section, c.key));
    }
    for (QPushButton* b : configButtons) b->setText(texts.text("CONFIG_FILE", "Config_Page"));
    edtDraught->setToolTip(texts.text("TAB_VOYAGE", "DraughtText"));
    CSpinEditPOB->setToolTip(texts.text("TAB_VOYAGE", "POBText"));
    // Ship-type captions are rebuilt in the window's language, while the list order stays the type
    // number.
    for (int n = 0; n <= kMaxShipType; ++n) cbxShipType->setItemText(n, shipTypeCaption(n));
    for (int i = 0; i < static_cast<int>(kNavStatuses.size()); ++i)
        ComboBoxNavStatus->setItemText(i, texts.text("SHIP_TYPE", (QByteArray("Status") + QByteArray::number(i)).constData()));
}

// The ship type as ShipTypeText names it, in the window's language: a listed type by its own
// name, any other by its category and the meaning of its last digit.
QString PageWidgets::shipTypeCaption(int n) const {
    const auto t = [this](const char* key) { return texts.text("SHIP_TYPE", key); };
    // Two-digit, zero-padded number: 7 gives "07 = ".
    const QString number = QStringLiteral("%1 = ").arg(n, 2, 10, QLatin1Char('0'));
    // A type listed in kShipTypes is named by its own key, e.g. "Type30"; the checks below only
    // apply to the rest.
    const bool listed = std::any_of(kShipTypes.begin(), kShipTypes.end(), [n](const ShipType& s) { return s.number == n; });
    if (listed) return number + texts.text("SHIP_TYPE", (QByteArray("Type") + QByteArray::number(n)).constData());
    if (n == 0) return number + t("NotAvailable");
    // The order of checks matters: 0 is handled first, then 1 to 19, 38 and 39 as reserved, before
    // any category is looked up.
    if (n < 20 || n == 38 || n == 39) return number + t("Reserved");
    if (n == 56 || n == 57) return number + t("ReservedLocal");
    if (n == 90) return number + t("OtherType");
    // The category key comes from the tens digit: 73 reads "Group7".
    const QString group = texts.text("SHIP_TYPE", (QByteArray("Group") + QByteArray::number(n / 10)).constData());
    const int unit = n % 10;
    // Units 1 to 4 become letters A to D. An unlisted 72 gives the Hazard text with Group7 and
    // 'B'.
    if (unit >= 1 && unit <= 4) return number + t("Hazard").arg(group, QString(QLatin1Char(static_cast<char>('A' + unit - 1))));
    if (unit == 9) return number + t("NoInfo").arg(group);
    // Units 0 and 5 to 8 in a category fall here, e.g. an unlisted 75.
    return number + t("GroupReserved").arg(group);
}

// Exactly one of the two dimension panels is visible at a time.
void PageWidgets::showInland(bool on) {
    inlandPanel->setVisible(on);
    spinPanel->setVisible(!on);
}

void PageWidgets::showFirmware(const QString& text) { lblFirmVer->setText(text); }

// Only the two grids take a row. Other pages, and rows outside 1 to rowCount, are ignored; row 1
// selects the first row.
void PageWidgets::selectGridRow(Page page, int row) {
    QTableWidget* grid = page == Page::Destination ? StringGrid_Destination : page == Page::AisMob ? StringGrid_MOBList : nullptr;
    if (grid == nullptr || row < 1 || row > grid->rowCount()) return;
    // loading is held so that a change signal raised by the selection is not reported as an edit.
    loading = true;
    grid->setCurrentCell(row - 1, 0);
    loading = false;
}

void PageWidgets::load(const ConfigPages& p, int page) {
    // Set first, because setValue, setCurrentIndex, setChecked and setItem emit the signals that
    // framed reports as edits.
    loading = true;
    const auto all = page < 0;
    const auto is = [&](Page x) { return all || page == static_cast<int>(x); };
    if (is(Page::ShipData)) {
        MaskEditMMSI->setText(q(p.ship.mmsi));
        MaskEditIMO->setText(q(p.ship.imo));
        lblEdtName->setText(q(p.ship.name));
        lblEdtCallSign->setText(q(p.ship.callSign));
        for (std::size_t i = 0; i < 4; ++i) {
            // Thanks to the widened ranges, a value above the real limit (up to 9999 for A) shows
            // as stored, so Config can refuse it.
            internal[i]->setValue(p.ship.internal[i]);
            external[i]->setValue(p.ship.external[i]);
        }
        for (std::size_t i = 0; i < inland.size(); ++i) inland[i]->setText(q(p.ship.inland[i]));
        // Inland mode is applied only when the ship page is loaded.
        showInland(p.inlandMode);
    }
    if (is(Page::Voyage)) {
        // A type outside 0 to kMaxShipType selects nothing (-1).
        cbxShipType->setCurrentIndex(p.voyage.shipType >= 0 && p.voyage.shipType <= kMaxShipType ? p.voyage.shipType : -1);
        // Set after the index, because the index change clears the label for -1. For example, a
        // stored type above kMaxShipType still shows its number here.
        stShipCargoType->setText(p.voyage.shipType >= 0 ? QString::number(p.voyage.shipType) : QString());
        edtDraught->setText(q(p.voyage.draught));
        CSpinEditPOB->setValue(p.voyage.personsOnBoard);
        lblEdtDestination->setText(q(p.voyage.destination));
        CSpinEditMonth->setValue(p.voyage.etaMonth);
        CSpinEditDay->setValue(p.voyage.etaDay);
        CSpinEditHour->setValue(p.voyage.etaHour);
        CSpinEditMinute->setValue(p.voyage.etaMinute);
        ComboBoxNavStatus->setCurrentIndex(p.voyage.navStatus);
    }
    if (is(Page::Cpa)) {
        MaskEditCPA->setText(q(p.cpa.cpa));
        CSpinEditTCPA->setValue(p.cpa.tcpa);
        ComboBoxCpaAlarmType->setCurrentIndex(p.cpa.alarm);
    }
    if (is(Page::Transceiver)) {
        ComboBox_Tran_AisTx->setCurrentIndex(p.transceiver.aisTx);
        ComboBox_Tran_DscRx->setCurrentIndex(p.transceiver.dscRx);
        ComboBoxGpsVoltage->setCurrentIndex(p.transceiver.gpsVoltage);
        Edit_N2K_DeviceInstance->setText(q(p.transceiver.deviceInstance));
    }
    if (is(Page::BaudRate)) {
        for (std::size_t i = 0; i < 8; ++i) baud[i]->setCurrentIndex(p.baud.selection[i]);
    }
    if (is(Page::LongRange)) {
        ComboBox_LR_Response->setCurrentIndex(p.longRange.response);
        for (std::size_t i = 0; i < 10; ++i) lrFlags[i]->setChecked(p.longRange.replyFlags[i]);
        CheckBox_LR_Msg27->setChecked(p.longRange.message27);
        LabeledEdit_LR_ChA->setText(q(p.longRange.channelA));
        LabeledEdit_LR_ChB->setText(q(p.longRange.channelB));
    }
    if (is(Page::Destination)) {
        // Every row is written, so rows empty in the values are emptied in the grid as well.
        for (int r = 0; r < 10; ++r) setCell(StringGrid_Destination, r, 0, q(p.destinations.rows[static_cast<std::size_t>(r)]));
    }
    if (is(Page::AisMob)) {
        for (int r = 0; r < 50; ++r) {
            setCell(StringGrid_MOBList, r, 0, q(p.mob.mmsi[static_cast<std::size_t>(r)]));
            setCell(StringGrid_MOBList, r, 1, q(p.mob.name[static_cast<std::size_t>(r)]));
        }
    }
    // Cleared only after every page has been written.
    loading = false;
}

// Copies one page's controls into its values. Other pages in p are left untouched.
void PageWidgets::store(ConfigPages& p, Page page) const {
    switch (page) {
        case Page::ShipData:
            p.ship.mmsi = s(MaskEditMMSI->text());
            p.ship.imo = s(MaskEditIMO->text());
            p.ship.name = s(lblEdtName->text());
            p.ship.callSign = s(lblEdtCallSign->text());
            for (std::size_t i = 0; i < 4; ++i) {
                p.ship.internal[i] = internal[i]->value();
                p.ship.external[i] = external[i]->value();
            }
            for (std::size_t i = 0; i < inland.size(); ++i) p.ship.inland[i] = s(inland[i]->text());
            break;
        case Page::Voyage:
            // With nothing selected this stores -1, unlike the navigation status below.
            p.voyage.shipType = cbxShipType->currentIndex();
            p.voyage.draught = s(edtDraught->text());
            p.voyage.personsOnBoard = CSpinEditPOB->value();
            p.voyage.destination = s(lblEdtDestination->text());
            p.voyage.etaMonth = CSpinEditMonth->value();
            p.voyage.etaDay = CSpinEditDay->value();
            p.voyage.etaHour = CSpinEditHour->value();
            p.voyage.etaMinute = CSpinEditMinute->value();
            // No selection (-1) is stored as 0.
            p.voyage.navStatus = std::max(0, ComboBoxNavStatus->currentIndex());
            break;
        case Page::Cpa:
            p.cpa.cpa = s(MaskEditCPA->text());
            p.cpa.tcpa = CSpinEditTCPA->value();
            p.cpa.alarm = ComboBoxCpaAlarmType->currentIndex();
            break;
        case Page::Transceiver:
            p.transceiver.aisTx = std::max(0, ComboBox_Tran_AisTx->currentIndex());
            p.transceiver.dscRx = std::max(0, ComboBox_Tran_DscRx->currentIndex());
            p.transceiver.gpsVoltage = std::max(0, ComboBoxGpsVoltage->currentIndex());
            p.transceiver.deviceInstance = s(Edit_N2K_DeviceInstance->text());
            break;
        case Page::BaudRate:
            // Each entry stores the list position, not the rate itself.
            for (std::size_t i = 0; i < 8; ++i) p.baud.selection[i] = baud[i]->currentIndex();
            break;
        case Page::LongRange:
            p.longRange.response = std::max(0, ComboBox_LR_Response->currentIndex());
            for (std::size_t i = 0; i < 10; ++i) p.longRange.replyFlags[i] = lrFlags[i]->isChecked();
            p.longRange.message27 = CheckBox_LR_Msg27->isChecked();
            p.longRange.channelA = s(LabeledEdit_LR_ChA->text());
            p.longRange.channelB = s(LabeledEdit_LR_ChB->text());
            break;
        case Page::Destination:
            // Rows the user never touched read as empty text.
            for (int r = 0; r < 10; ++r) p.destinations.rows[static_cast<std::size_t>(r)] = s(cell(StringGrid_Destination, r, 0));
            break;
        case Page::AisMob:
            for (int r = 0; r < 50; ++r) {
                p.mob.mmsi[static_cast<std::size_t>(r)] = s(cell(StringGrid_MOBList, r, 0));
                p.mob.name[static_cast<std::size_t>(r)] = s(cell(StringGrid_MOBList, r, 1));
            }
            break;
    }
}

// Visits the Page values 0 to kPageCount - 1 in order; each page is written by store.
void PageWidgets::storeAll(ConfigPages& p) const {
    for (int i = 0; i < kPageCount; ++i) store(p, static_cast<Page>(i));
}

}  // namespace corvane::config
