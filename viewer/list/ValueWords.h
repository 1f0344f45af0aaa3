// The value texts of the ship list, the grid and the vessel information in the language in use.
// The formats of ShipFormat give the English values ("N/A", "Pass", "At anchor", "High"...); the
// views show them through here, so what the user reads comes from the language file while sorting
// and the formats' rules stay on one set of texts.
#pragma once
#include <QString>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>


namespace corvane {

class LangTexts;

class ValueWords {
public:
    // The words of the language texts in use (section VALUES); English until loaded.
    void load(const LangTexts& texts);
    // The text of a whole English value in the language in use; any other text unchanged. An AtoN
    // status ("Alarm, Off position") is exchanged part by part; trailing padding is kept.
    QString operator()(const QString& value) const;
    // Every value of a row or page; the fields at `freeText` (names, call signs, destinations: what
    // a station sends) only when they are "N/A", so a ship named "ON" keeps its name.
    template <std::size_t N>
    void translate(std::array<QString, N>& values, std::initializer_list<std::size_t> freeText = {}) const {
        for (std::size_t i = 0; i < N; ++i) {
            const bool free = std::find(freeText.begin(), freeText.end(), i) != freeText.end();
            if (!free || values[i] == QLatin1String("N/A")) values[i] = (*this)(values[i]);
        }
    }

private:
    std::map<QString, QString> words_;  // English value -> text in use
};

}  // namespace corvane
