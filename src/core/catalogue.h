#pragma once

#include <span>
#include <string_view>

namespace tolvera {

// One interface text: the Uzbek source text as screens write it, and its Russian and English forms.
struct TranslationEntry {
    std::string_view uz;
    std::string_view ru;
    std::string_view en;
};

// The built-in translation table, in chunks by subject. Each chunk lives in its own
// catalogue_NN.inc file, one {"uz", "ru", "en"}, row per text.
class Translations {
public:
    Translations() = delete;

    // The chunks in catalogue order; when a key occurs twice, the later entry is the one used.
    [[nodiscard]] static std::span<const std::span<const TranslationEntry>> all();
};

} // namespace tolvera
