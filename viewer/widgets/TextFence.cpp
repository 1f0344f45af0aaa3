// Fenced texts.
#include "TextFence.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace corvane {

QString fencedText(const QString& text, const QFontMetrics& metrics, int maxPixels) {
    if (metrics.horizontalAdvance(text) <= maxPixels) {
        return text;
    }
    return metrics.elidedText(text, Qt::ElideRight, maxPixels);
}

namespace {

// The whole text stays reachable in the tool tip.
template <typename SetText>
void fence(const QString& text, const QFontMetrics& metrics, int maxPixels, QWidget* widget, SetText set) {
    const QString cut = fencedText(text, metrics, maxPixels);
    if (cut != text) {
        widget->setToolTip(text);
        set(cut);
    }
}

}  // namespace

void fenceTexts(QWidget* root, int maxPixels) {
    // Only the window's own widgets: its dialogs have their own room for long texts.
    const auto own = [root](QWidget* w) { return w->window() == root; };
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (own(l) && !l->wordWrap() && l->textFormat() != Qt::RichText) {
            fence(l->text(), l->fontMetrics(), maxPixels, l, [l](const QString& t) { l->setText(t); });
        }
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!own(b)) continue;
        auto* tool = qobject_cast<QToolButton*>(b);
        if (tool != nullptr && tool->defaultAction() != nullptr) {
            QAction* a = tool->defaultAction();
            fence(a->text(), b->fontMetrics(), maxPixels, b, [a](const QString& t) { a->setText(t); });
        } else {
            fence(b->text(), b->fontMetrics(), maxPixels, b, [b](const QString& t) { b->setText(t); });
        }
    }
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
        if (!own(g)) continue;
        fence(g->title(), g->fontMetrics(), maxPixels, g, [g](const QString& t) { g->setTitle(t); });
    }
    for (QTabBar* bar : root->findChildren<QTabBar*>()) {
        if (!own(bar)) continue;
        bar->setElideMode(Qt::ElideRight);
        bar->setUsesScrollButtons(true);
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = bar->tabText(i);
            const QString cut = fencedText(text, bar->fontMetrics(), maxPixels);
            if (cut != text) {
                bar->setTabToolTip(i, text);
                bar->setTabText(i, cut);
            }
        }
    }
    for (QMenuBar* menuBar : root->findChildren<QMenuBar*>()) {
        if (!own(menuBar)) continue;
        for (QAction* a : menuBar->actions()) {
            const QString cut = fencedText(a->text(), menuBar->fontMetrics(), maxPixels);
            if (cut != a->text()) {
                a->setToolTip(a->text());
                a->setText(cut);
            }
        }
    }
    // Panels whose texts change while the viewer runs are held to a width of their own: room for a
    // whole warning such as the target table's capacity, never the width of any text.
    const int panelPixels = maxPixels * 5 / 3;
    for (QStatusBar* bar : root->findChildren<QStatusBar*>()) {
        if (!own(bar)) continue;
        for (QLabel* l : bar->findChildren<QLabel*>()) {
            if (l->maximumWidth() > panelPixels) {
                l->setMaximumWidth(panelPixels);
            }
            if (l->minimumWidth() == 0) {
                l->setMinimumWidth(std::max(1, maxPixels / 6));   // so a long text cannot ask for more
            }
        }
    }
}

}  // namespace corvane
