// Pages of the vessel information panel.
#include "VesselInfoPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/ElidedLabel.h"
#include "texts/LangTexts.h"

namespace corvane {
namespace {

// Title keys of each page, in the order of its field enum; the static_asserts below hold each
// table to its enum's Count, so a field added to one but not the other fails to compile.
constexpr InfoPage::Title kDynamicTitles[] = {
    {"DETAIL_DYNAMIC", "MMSI"},        {"DETAIL_DYNAMIC", "Nationality"}, {"DETAIL_DYNAMIC", "Nav_Status"},
    {"DETAIL_DYNAMIC", "ROT"},         {"DETAIL_DYNAMIC", "Pos_Accuracy"}, {"DETAIL_DYNAMIC", "Lon"},
    {"DETAIL_DYNAMIC", "Lat"},         {"DETAIL_DYNAMIC", "SOG"},         {"DETAIL_DYNAMIC", "COG"},
    {"DETAIL_DYNAMIC", "Heading"},     {"DETAIL_DYNAMIC", "Range"},       {"DETAIL_DYNAMIC", "Bearing"},
    {"DETAIL_DYNAMIC", "CPA"},         {"DETAIL_DYNAMIC", "TCPA"},        {"DETAIL_DYNAMIC", "Last_Report"},
};
constexpr InfoPage::Title kStaticTitles[] = {
    {"DETAIL_STATIC", "IMO"},       {"DETAIL_STATIC", "Call_Sign"}, {"DETAIL_STATIC", "Name"},
    {"DETAIL_STATIC", "Ship_Type"}, {"DETAIL_STATIC", "Cargo"},     {"DETAIL_STATIC", "Destination"},
    {"DETAIL_STATIC", "ETA"},       {"DETAIL_STATIC", "Draught"},   {"DETAIL_STATIC", "Dimension"},
    {"DETAIL_STATIC", "Length"},    {"DETAIL_STATIC", "Beam"},      {"DETAIL_STATIC", "EPFS"},
    {"DETAIL_STATIC", "Last_Report"},
};
constexpr InfoPage::Title kAtonTitles[] = {
    {"DETAIL_ATON", "MMSI"},      {"DETAIL_ATON", "Real_Virtual"}, {"DETAIL_ATON", "Type"},
    {"DETAIL_ATON", "Status"},    {"DETAIL_ATON", "Light"},        {"DETAIL_ATON", "Racon"},
    {"DETAIL_ATON", "Name"},      {"DETAIL_ATON", "Dimension"},    {"DETAIL_ATON", "Pos_Accuracy"},
    {"DETAIL_ATON", "Lon"},       {"DETAIL_ATON", "Lat"},          {"DETAIL_ATON", "EPFS"},
};
static_assert(std::size(kDynamicTitles) == static_cast<std::size_t>(DynamicField::Count));
static_assert(std::size(kStaticTitles) == static_cast<std::size_t>(StaticField::Count));
static_assert(std::size(kAtonTitles) == static_cast<std::size_t>(AtonField::Count));

// A page that scrolls when the window is too low for all its lines, so the ship list above it
// keeps its height; it is never narrower than its page, so the values are not cut for the scroll bar.
class PageScroll final : public QScrollArea {
public:
    PageScroll(QWidget* page, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        // The page is stretched to the area's size, and horizontal scrolling is off, so the area's
        // width comes from minimumSizeHint below.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(page);
    }
    QSize minimumSizeHint() const override {
        QSize s = QScrollArea::minimumSizeHint();
        if (widget() != nullptr) {
            // The minimum width is the page's own minimum plus room for the vertical scroll bar
            // and both frame sides, so a page that scrolls does not squeeze its values. With
            // NoFrame the frame term is zero.
            s.setWidth(widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
        }
        return s;
    }
};

// setWidget reparents the page to the area, so the area owns the page from here on.
QScrollArea* scrolled(QWidget* page, QWidget* parent) { return new PageScroll(page, parent); }

}  // namespace

InfoPage::InfoPage(std::span<const Title> titles, const char* namePrefix, QWidget* parent)
    : QWidget(parent), titles_(titles.begin(), titles.end()) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    form->setVerticalSpacing(2);
    for (const Title& t : titles_) {
        // The title starts as its raw key; retranslate replaces it with the language text.
        auto* title = new QLabel(QString::fromUtf8(t.key), this);
        // Long values (country names, ship types) are cut to the panel's width, whole in the tooltip.
        auto* value = new ElidedLabel(this);
        // a position, MMSI, time, status and most country names read whole
        value->setMinimumText(QStringLiteral("Marshall Islands (Republic of the)"));
        // Object names join the prefix and the key, e.g. "Dyn" and "MMSI" give "lblEdtDynMMSI".
        value->setObjectName(QStringLiteral("lblEdt%1%2").arg(QString::fromUtf8(namePrefix), QString::fromUtf8(t.key)));
        form->addRow(title, value);
        titleLabels_.push_back(title);
        valueLabels_.push_back(value);
    }
}

void InfoPage::setValues(std::span<const QString> values) {
    // Only as many labels as both sides have are written: a shorter span leaves the later labels
    // with their old texts, and a longer one is cut off.
    const std::size_t n = std::min(values.size(), valueLabels_.size());
    for (std::size_t i = 0; i < n; ++i) {
        valueLabels_[i]->setText(values[i]);
    }
}

void InfoPage::clearValues() {
    for (ElidedLabel* label : valueLabels_) {
        label->setText(QString());
    }
}

const ElidedLabel* InfoPage::field(int i) const {
    // A negative or too-large index gives null rather than failing.
    if (i < 0 || static_cast<std::size_t>(i) >= valueLabels_.size()) {
        return nullptr;
    }
    return valueLabels_[static_cast<std::size_t>(i)];
}

QString InfoPage::value(int i) const {
    // A negative or too-large index gives an empty string.
    if (i < 0 || static_cast<std::size_t>(i) >= valueLabels_.size()) {
        return {};
    }
    return valueLabels_[static_cast<std::size_t>(i)]->text();
}

void InfoPage::retranslate(const LangTexts& texts) {
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        // titles_ and titleLabels_ were filled together in the constructor, so they have the same
        // length.
        titleLabels_[i]->setText(texts.text(titles_[i].section, titles_[i].key));
    }
}

VesselInfoPanel::VesselInfoPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControlInfo"));
    vesselPage_ = new QWidget(tabs_);
    auto* vesselLayout = new QVBoxLayout(vesselPage_);
    vesselLayout->setContentsMargins(0, 0, 0, 0);
    vesselTabs_ = new QTabWidget(vesselPage_);
    // Both vessel pages hang under vesselTabs_, and the AtoN page sits directly under tabs_. Tab 0
    // is the vessel page and tab 1 the AtoN page, the indexes that setAtonMode, atonMode and
    // retranslate rely on.
    dynamic_ = new InfoPage(kDynamicTitles, "Dyn", vesselTabs_);
    static_ = new InfoPage(kStaticTitles, "Sta", vesselTabs_);
    vesselTabs_->addTab(scrolled(dynamic_, vesselTabs_), QStringLiteral("DYNAMIC"));
    vesselTabs_->addTab(scrolled(static_, vesselTabs_), QStringLiteral("STATIC"));
    vesselLayout->addWidget(vesselTabs_);
    aton_ = new InfoPage(kAtonTitles, "AtoN", tabs_);
    tabs_->addTab(vesselPage_, QStringLiteral("Vessel Info."));
    tabs_->addTab(scrolled(aton_, tabs_), QStringLiteral("AtoN Info."));
    // The AtoN tab stays hidden until setAtonMode(true).
    tabs_->setTabVisible(1, false);
    layout->addWidget(tabs_);
    lblNotice_ = new ElidedLabel(this);
    lblNotice_->setObjectName(QStringLiteral("lblSelectionNotice"));
    lblNotice_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // The notice stays hidden until showNothing gets a non-empty text.
    lblNotice_->hide();
    layout->addWidget(lblNotice_);
}

void VesselInfoPanel::showNothing(const QString& notice) {
    dynamic_->clearValues();
    static_->clearValues();
    aton_->clearValues();
    lblNotice_->setText(notice);
    // An empty notice clears every field and keeps the notice hidden.
    lblNotice_->setVisible(!notice.isEmpty());
}

void VesselInfoPanel::showDynamic(const DynamicTexts& t) {
    // showStatic and showAton leave the notice alone, so showDynamic is the call that hides it
    // again.
    lblNotice_->hide();
    dynamic_->setValues(t);
}

// isVisibleTo tests visibility relative to this panel, so a set notice still reads back while the
// panel itself is hidden.
QString VesselInfoPanel::notice() const { return lblNotice_->isVisibleTo(this) ? lblNotice_->text() : QString(); }

void VesselInfoPanel::setAtonMode(bool aton) {
    tabs_->setTabVisible(1, aton);
    // With aton false, tab 1 is hidden and tab 0 made current, so atonMode then reports false.
    tabs_->setCurrentIndex(aton ? 1 : 0);
}

bool VesselInfoPanel::atonMode() const { return tabs_->currentIndex() == 1; }

void VesselInfoPanel::retranslate(const LangTexts& texts) {
    tabs_->setTabText(0, texts.text("TAB_INFO", "Vessel_Info"));
    tabs_->setTabText(1, texts.text("TAB_INFO", "AtoN_Info"));
    vesselTabs_->setTabText(0, texts.text("DETAIL_DYNAMIC", "Dynamic"));
    vesselTabs_->setTabText(1, texts.text("DETAIL_STATIC", "Static"));
    dynamic_->retranslate(texts);
    static_->retranslate(texts);
    aton_->retranslate(texts);
    // the titles' widths changed: the pages' scroll areas take their new minimum
    for (QScrollArea* area : findChildren<QScrollArea*>()) area->updateGeometry();
}

}  // namespace corvane
