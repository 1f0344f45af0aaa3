/*
 * Shows the HTML user manual in a non-modal dialog, with a contents tree built from the page's
 * headings beside a text browser. UserManual creates the window on the first open that finds a
 * readable, non-empty page. It keeps the window through a QPointer and reuses it on later opens. A
 * failed load deletes the window and reports the path through the Prompter. ManualWindow reads the
 * file, fills the tree from heading levels 1 to 3, stores each heading's document position in its
 * item, and scrolls to that position on click or activation. Links inside the page scroll the
 * page; web and mail links go to the injected opener; any other link is ignored.
 */
#include "UserManual.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>

#include "Prompter.h"
#include "texts/LangTexts.h"

namespace corvane {
namespace {

// The role lies above Qt::UserRole, so it cannot clash with the roles Qt uses itself.
constexpr int kBlockRole = Qt::UserRole + 1;  // the heading's position in the document

}  // namespace

ManualWindow::ManualWindow(const QString& file, const LangTexts& texts, std::function<bool(const QUrl&)> openUrl,
                           QWidget* parent)
    : QDialog(parent), texts_(texts), openUrl_(std::move(openUrl)) {
    setObjectName(QStringLiteral("frmUserManual"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);
    contents_ = new QTreeWidget(splitter);
    contents_->setObjectName(QStringLiteral("tvManualContents"));
    contents_->setColumnCount(1);
    contents_->header()->setStretchLastSection(true);
    browser_ = new QTextBrowser(splitter);
    browser_->setObjectName(QStringLiteral("tbManualPage"));
    // With link opening off, every click arrives at followLink instead of the browser navigating
    // on its own.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &ManualWindow::followLink);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 700});

    // Read through QFile first: QTextBrowser says nothing when a source cannot be read.
    QFile html(file);
    // A missing or zero-length file leaves loaded_ false. The contents are still filled, from the
    // empty document.
    if (html.open(QIODevice::ReadOnly) && html.size() > 0) {
        html.close();
        // The page's pictures are found relative to the file.
        browser_->setSearchPaths({QFileInfo(file).absolutePath()});
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()), QTextDocument::HtmlResource);
        // UserManual::open keeps the window only when this is true.
        loaded_ = !browser_->document()->isEmpty();
    }
    fillContents();
    connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { showItem(item); });
    // Both activation (keyboard) and a single click jump to the heading.
    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { showItem(item); });
    resize(1000, 700);
    retranslate();
}

void ManualWindow::retranslate() {
    QString caption = texts_.text("MENU", "Help_UserManual");
    // Strips menu accelerators: "User Manual(&U)" and "&User Manual" both become "User Manual".
    caption.remove(QStringLiteral("(&U)")).remove(QLatin1Char('&'));
    setWindowTitle(caption.trimmed());
    contents_->setHeaderLabel(texts_.text("USER_MANUAL", "Contents"));
}

// The headings of the page (levels 1 to 3) as a tree: the title, its chapters, their sections.
void ManualWindow::fillContents() {
    contents_->clear();
    // levels[l] holds the latest open heading of level l; index 0 is not used.
    QTreeWidgetItem* levels[4] = {nullptr, nullptr, nullptr, nullptr};
    for (QTextBlock b = browser_->document()->begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || level > 3 || b.text().trimmed().isEmpty()) continue;
        QTreeWidgetItem* parent = nullptr;
        // The parent is the nearest open heading of a higher level. A level-3 heading with no
        // level 2 above it hangs directly under its level-1 heading, and a heading with nothing
        // open above it becomes top-level.
        for (int l = level - 1; l >= 1 && parent == nullptr; --l) parent = levels[l];
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
        item->setText(0, b.text().trimmed());
        item->setData(0, kBlockRole, b.position());
        levels[level] = item;
        // A new heading closes the deeper levels, so a later section does not attach to the
        // subsections of an earlier chapter.
        for (int l = level + 1; l <= 3; ++l) levels[l] = nullptr;
    }
    // Only the top level is expanded, showing the title's chapters.
    contents_->expandToDepth(0);
}

void ManualWindow::showItem(QTreeWidgetItem* item) {
    if (item == nullptr) return;
    // A stored position that no longer matches a block gives an invalid block, and nothing
    // happens.
    const QTextBlock block = browser_->document()->findBlock(item->data(0, kBlockRole).toInt());
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    browser_->setTextCursor(cursor);
    // Setting the cursor only brings the block into view. The scroll bar is set so the heading
    // sits at the top.
    const QRectF box = browser_->document()->documentLayout()->blockBoundingRect(block);
    browser_->verticalScrollBar()->setValue(static_cast<int>(box.top()));
}

// A place in the manual is shown here; anything else (a web address) goes to the system.
void ManualWindow::followLink(const QUrl& url) {
    // Fragment-only links such as "#section" scroll within the page.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        browser_->scrollToAnchor(url.fragment());
    } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
               url.scheme() == QLatin1String("mailto")) {
        // With no opener, web and mail links do nothing. The opener's result is not used.
        if (openUrl_) openUrl_(url);
    }
}

bool ManualWindow::showSection(const QString& title) {
    // The match is exact on the shown text at any depth. With duplicate titles, the first item
    // returned is shown.
    const auto found = contents_->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return false;
    contents_->setCurrentItem(found.front());
    showItem(found.front());
    return true;
}

UserManual::UserManual(QString programFolder, const LangTexts& texts, Prompter& prompter,
                       std::function<bool(const QUrl&)> openUrl)
    : programFolder_(std::move(programFolder)), texts_(texts), prompter_(prompter), openUrl_(std::move(openUrl)) {}

// The program folder is joined without a separator, so it must already end with one.
QString UserManual::path() const { return programFolder_ + QStringLiteral("manual/user-manual.html"); }

void UserManual::open(QWidget* parent) {
    const QString file = path();
    // An existing window is reused without rereading the file. A new one is made only when the
    // file exists.
    if (window_ == nullptr && QFileInfo(file).isFile()) {
        auto* w = new ManualWindow(file, texts_, openUrl_, parent);  // owned by the main window
        if (w->loaded()) {
            window_ = w;
        } else {
            // window_ stays null, so the error message follows and the next open tries again.
            w->deleteLater();
        }
    }
    // Also reached after the window was destroyed, since the QPointer then reads null.
    if (window_ == nullptr) {
        prompter_.tell(parent, texts_.text("OTHER_MSG", "Error"),
                       texts_.text("OTHER_MSG", "Manual_Open_Fail") + QStringLiteral("\n") +
                           QDir::toNativeSeparators(file),
                       Prompter::Icon::Error);
        return;
    }
    // Retranslating before showing keeps a reused window's captions in the current language.
    window_->retranslate();
    window_->show();
    // Raising and activating bring an already open window to the front.
    window_->raise();
    window_->activateWindow();
}

void UserManual::retranslate() {
    if (window_ != nullptr) window_->retranslate();
}

}  // namespace corvane
