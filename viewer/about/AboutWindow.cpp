// About window and splash.
#include "AboutWindow.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include "texts/LangTexts.h"

namespace corvane {

// Builds the whole window once. Product name, version and maker sit on top, then two checkable tab
// buttons that switch a stacked widget, then OK at the bottom. Every label, tab and button text
// except the top three stays empty until retranslate fills it.
TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Corvane AIS Viewer"));
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("<h2>Corvane AIS Viewer</h2>"), this);
    layout->addWidget(product);
    auto* version = new QLabel(QStringLiteral("Ver 3.7    Build20150317"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(version);
    auto* maker = new QLabel(QStringLiteral("Corvane Marine"), this);
    layout->addWidget(maker);

    auto* tabs = new QHBoxLayout;
    btnCopyright_ = new QToolButton(this);
    btnBaseInfo_ = new QToolButton(this);
    // A QButtonGroup is exclusive by default, so checking one tab button unchecks the other.
    auto* group = new QButtonGroup(this);
    for (QToolButton* b : {btnCopyright_, btnBaseInfo_}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        group->addButton(b);
        tabs->addWidget(b);
    }
    tabs->addStretch(1);
    layout->addLayout(tabs);
    pages_ = new QStackedWidget(this);
    // Page order matters: the statement must be page 0 and the base-info page page 1, because the
    // tab lambdas below select pages by those indices.
    memoStatement_ = new QPlainTextEdit(pages_);
    memoStatement_->setReadOnly(true);
    pages_->addWidget(memoStatement_);
    auto* base = new QWidget(pages_);
    auto* baseLayout = new QVBoxLayout(base);
    lblBaseInfo_ = new QLabel(base);
    lblCopyRight_ = new QLabel(base);
    lblOsText_ = new QLabel(base);
    for (QLabel* l : {lblBaseInfo_, lblCopyRight_, lblOsText_}) {
        l->setWordWrap(true);
        baseLayout->addWidget(l);
    }
    baseLayout->addStretch(1);
    pages_->addWidget(base);
    layout->addWidget(pages_, 1);
    // Only marks the first tab. setChecked does not emit clicked, but the stacked widget already
    // shows its first page, so button and page agree.
    btnCopyright_->setChecked(true);
    connect(btnCopyright_, &QToolButton::clicked, this, [this] { pages_->setCurrentIndex(0); });
    connect(btnBaseInfo_, &QToolButton::clicked, this, [this] { pages_->setCurrentIndex(1); });

    btnOk_ = new QPushButton(this);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnOk_);
    layout->addLayout(row);
    resize(460, 360);
}

void TfrmAbout::setSplash(bool splash) {
    // The splash has no OK button, so it closes only when the caller hides it.
    btnOk_->setVisible(!splash);
    // The window type is a field of several bits (a splash screen shares them with Window and
    // Dialog): clearing the splash bits alone would leave a child widget drawn over the main
    // window without frame or background. Set the whole type.
    const bool shown = isVisible();
    // setWindowFlags hides a widget that is on screen, so the visibility is taken first and
    // restored afterwards.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | (splash ? Qt::SplashScreen : Qt::Dialog));
    if (shown) {
        show();
    }
}

void TfrmAbout::retranslate(const LangTexts& texts, const QString& statementFile) {
    lblBaseInfo_->setText(texts.text("ABOUT", "BaseInfo"));
    lblCopyRight_->setText(texts.text("ABOUT", "CopyRight"));
    // The label text is followed by one space and the system's descriptive product name from
    // QSysInfo.
    lblOsText_->setText(texts.text("ABOUT", "OSText") + QStringLiteral(" ") + QSysInfo::prettyProductName());
    btnOk_->setText(texts.text("ABOUT", "OK"));
    btnCopyright_->setText(texts.text("ABOUT", "Copyright_Tab"));
    btnBaseInfo_->setText(texts.text("ABOUT", "Base_Tab"));
    // The file is read whole as UTF-8. If it cannot be opened, the statement keeps whatever text
    // it had before.
    QFile file(statementFile);
    if (file.open(QIODevice::ReadOnly)) {
        memoStatement_->setPlainText(QString::fromUtf8(file.readAll()));
    }
}

// Returns the statement as currently shown, that is, the last file that retranslate could read.
QString TfrmAbout::statement() const { return memoStatement_->toPlainText(); }

}  // namespace corvane
