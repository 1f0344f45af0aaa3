// Edit > Search and F3: finds the next ship after the selected one by MMSI or name, through the
// Search window, and says when nothing matches.
#pragma once
#include <QString>

#include <functional>

#include "SearchWindow.h"

namespace corvane {

class LangTexts;
class Prompter;

struct ShipSearchHooks {
    std::function<void()> started;          // a search takes the selection over (Target Monitor on)
    std::function<int()> selected;          // the selected slot, -1 for none
    // The next slot after `selected` whose MMSI or name holds `text`; -1 when none does.
    std::function<int(int selected, const QString& text, SearchMode mode, bool caseSensitive)> find;
    std::function<void(int slot)> select;   // a hit becomes the selection
};

class ShipSearch {
public:
    ShipSearch(TfrmSearch& window, const LangTexts& texts, Prompter& prompter, ShipSearchHooks hooks);

    void show();
    // The window's button (fromButton: an empty text is said) or F3.
    void findNext(bool fromButton);

private:
    TfrmSearch& window_;
    const LangTexts& texts_;
    Prompter& prompter_;
    ShipSearchHooks hooks_;
};

}  // namespace corvane
