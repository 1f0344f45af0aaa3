// The About box.
#include "AboutBox.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace corvane::config {

namespace {
constexpr auto kWebSite = "https://www.corvane.example";
}

// All widgets are children of the dialog, which deletes them. The object names let them be found
// by name. The English texts set at the end can be replaced later through `setTexts`.
TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent), lblProduct(new QLabel(this)), lblVersion(new QLabel(QStringLiteral("Ver 1.1 Build20150320"), this)),
      memo(new QPlainTextEdit(this)), btnOK(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("frmAbout"));
    QFont f = lblProduct->font();
    f.setBold(true);
    f.setPointSize(13);
    lblProduct->setFont(f);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(kWebSite)), this);
    link->setObjectName(QStringLiteral("lblLink"));
    // A clicked link is handed to the desktop's default handler for that address.
    connect(link, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    memo->setReadOnly(true);
    memo->setObjectName(QStringLiteral("Memo1"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblProduct);
    v->addWidget(lblVersion);
    v->addWidget(link);
    v->addWidget(memo);
    v->addWidget(btnOK);
    // `setTexts` puts the product name both in the bold label and in the window title.
    setTexts(QStringLiteral("Corvane AIS Class A Configuration"), QStringLiteral("OK"));
}

void TfrmAbout::setTexts(const QString& product, const QString& ok) {
    lblProduct->setText(product);
    setWindowTitle(product);
    btnOK->setText(ok);
}

void TfrmAbout::loadReadMe(const QString& path) {
    // The box is cleared first, so a file that cannot be opened leaves it empty rather than
    // showing an earlier read-me.
    memo->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QStringList lines;
    // At most 2000 entries are read. A line longer than the 4096-byte read limit is continued by
    // the next read as a further entry. Each entry is trimmed of surrounding white space and cut
    // to 500 characters.
    while (!file.atEnd() && lines.size() < 2000) {
        QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        lines << line.left(500);
    }
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace corvane::config
