// Degrees, minutes and ten-thousandths of a minute with the hemisphere.
#include "PositionFields.h"

#include "NavTables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace corvane {

// The spin box holds the fraction as an integer 0..9999, one step per ten-thousandth of a minute,
// so it always fits the four-digit form that textFromValue writes.
MinuteFractionBox::MinuteFractionBox(QWidget* parent) : QSpinBox(parent) {
    setRange(0, 9999);
}

int MinuteFractionBox::parseFraction(const QString& text) {
    const QString t = text.trimmed();
    // Empty text and text over 12 characters both count as no fraction, and callers then keep the
    // current value.
    if (t.isEmpty() || t.size() > 12) return -1;
    for (const QChar c : t) {
        // QChar::isDigit also accepts digits from other scripts, and their codes all lie above
        // '9', so this test lets only ASCII 0 to 9 through.
        if (!c.isDigit() || c.unicode() > '9') return -1;
    }
    // Four places, the fifth rounds (half up); .99995 and above stay at the field's end.
    const QString four = (t + QStringLiteral("0000")).left(4);
    // Example: "5" pads to "50000" and becomes 5000. "01895" gives "0189", and its fifth digit '5'
    // makes it 190. "99995" reaches 10000 and is held at 9999.
    int value = four.toInt();
    if (t.size() > 4 && t.at(4).unicode() >= '5') ++value;
    return std::min(value, 9999);
}

QString MinuteFractionBox::textFromValue(int value) const {
    return QString::asprintf("%04d", std::clamp(value, 0, 9999));
}

int MinuteFractionBox::valueFromText(const QString& text) const {
    const int v = parseFraction(text);
    // Text that is not decimal places leaves the field at its current value instead of setting it
    // to zero.
    return v < 0 ? value() : v;
}

QValidator::State MinuteFractionBox::validate(QString& input, int&) const {
    if (input.trimmed().isEmpty()) return QValidator::Intermediate;
    // An empty field counts as Intermediate so it can be cleared while typing; any other text must
    // parse or the keystroke is refused.
    return parseFraction(input) < 0 ? QValidator::Invalid : QValidator::Acceptable;
}

PositionFields::PositionFields(bool latitude, const QString& prefix, QWidget* parent)
    : QWidget(parent), latitude_(latitude), deg_(new QSpinBox(this)), min_(new QSpinBox(this)), frac_(new MinuteFractionBox(this)),
      hemi_(new QComboBox(this)) {
    deg_->setObjectName(QStringLiteral("spn%1Deg").arg(prefix));
    min_->setObjectName(QStringLiteral("spn%1Min").arg(prefix));
    frac_->setObjectName(QStringLiteral("spn%1Frac").arg(prefix));
    hemi_->setObjectName(QStringLiteral("cbx%1%2").arg(prefix, latitude ? QStringLiteral("NS") : QStringLiteral("EW")));
    deg_->setRange(0, latitude ? 90 : 180);
    min_->setRange(0, 59);
    frac_->setRange(0, 9999);
    hemi_->addItems(latitude ? QStringList{QStringLiteral("N"), QStringLiteral("S")}
                             : QStringList{QStringLiteral("E"), QStringLiteral("W")});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(deg_);
    row->addWidget(new QLabel(QStringLiteral("\u00B0"), this));
    row->addWidget(min_);
    row->addWidget(new QLabel(QStringLiteral("."), this));
    row->addWidget(frac_);
    row->addWidget(new QLabel(QStringLiteral("'"), this));
    row->addWidget(hemi_);
}

void PositionFields::setValue(double degrees) {
    DegMinParts parts = splitDegMin(degrees);
    // A value beyond the edit's range (a damaged setting) shows as the range's end.
    const int maxDeg = latitude_ ? 90 : 180;
    // Both minutes and fraction go to zero at the limit, so 90.5 as a latitude shows as
    // 90°00.0000' with its hemisphere kept.
    if (parts.degrees >= maxDeg) parts = DegMinParts{maxDeg, 0, 0, parts.negative};
    deg_->setValue(parts.degrees);
    min_->setValue(parts.minutes);
    frac_->setValue(parts.tenThousandths);
    hemi_->setCurrentIndex(parts.negative ? 1 : 0);
}

double PositionFields::value() const {
    // Index 1 is S or W, because that is the order the constructor fills the hemisphere box.
    DegMinParts parts{deg_->value(), min_->value(), frac_->value(), hemi_->currentIndex() == 1};
    const double v = joinDegMin(parts);
    const double limit = latitude_ ? 90.0 : 180.0;
    return std::clamp(v, -limit, limit);   // 90 degrees 30 minutes is no latitude
}

}  // namespace corvane
