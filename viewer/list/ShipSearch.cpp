/*
 * Runs one search step for the Search window's button and for F3. It first calls the started hook,
 * which hands the selection over, then reads the window's text, mode and case setting. It asks the
 * find hook for the next slot after the selected one, and either selects the hit or tells the
 * operator that nothing matched, naming the kind of search and the text.
 */
#include "ShipSearch.h"

#include "Prompter.h"
#include "texts/LangTexts.h"

namespace corvane {

ShipSearch::ShipSearch(TfrmSearch& window, const LangTexts& texts, Prompter& prompter, ShipSearchHooks hooks)
    : window_(window), texts_(texts), prompter_(prompter), hooks_(std::move(hooks)) {}

void ShipSearch::show() {
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void ShipSearch::findNext(bool fromButton) {
    // started runs before the empty-text check, so even an empty search takes the selection over.
    hooks_.started();
    const QString text = window_.searchText();
    if (text.isEmpty()) {
        // Only the window's button says that an empty text is not allowed; F3 with an empty field
        // does nothing.
        if (fromButton) {
            prompter_.tell(&window_, texts_.text("OTHER_MSG", "Error"), texts_.text("SEARCH", "Search_Not_Blank"),
                           Prompter::Icon::Error);
        }
        return;
    }
    const int hit = hooks_.find(hooks_.selected(), text, window_.mode(), window_.caseSensitive());
    if (hit >= 0) {
        hooks_.select(hit);
        return;
    }
    const char* what = window_.mode() == SearchMode::Mmsi ? "Search_MMSI" : "Search_Name";
    prompter_.tell(&window_, texts_.text("OTHER_MSG", "Warning"),
                   texts_.text("SEARCH", what) + QStringLiteral(" \"") + text + QStringLiteral("\" ") +
                       texts_.text("SEARCH", "Search_Not_Found"),
                   Prompter::Icon::Warning);
}

}  // namespace corvane
