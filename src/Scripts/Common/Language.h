#pragma once
// The game's two languages. As a behaviour, Language sits on a text label and rewrites the label into
// the current language when it is created, whenever it is enabled, and whenever the language changes
// while it is enabled. Its statics own the translation table and the stored language choice.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Scripts/Common/Delegate.h"

class Language : public Behaviour {
public:
    static constexpr int Chinese = 6;
    static constexpr int English = 10;

    // One table entry: the English text (the key) and one translation per LanguageList slot.
    struct Entry {
        std::string English;
        std::vector<std::string> Translations;
    };

    // Exact mode: the whole label text must be an entry's text. Otherwise any occurrence is replaced.
    bool AllMatch = false;

    // The table in entry order; lookups try it in this order.
    static const std::vector<Entry>& LanguageDictionary();
    // The languages with a translation slot, in slot order.
    static const std::vector<int>& LanguageList();

    // How a label's text is read and written; the UI layer connects it to its text component (a
    // function, so that a static initialiser elsewhere may set it). An object without a label reads
    // as none and is left alone.
    struct LabelTextAccess {
        std::function<std::optional<std::string>(GameObject&)> get;
        std::function<void(GameObject&, const std::string&)> set;
    };
    static LabelTextAccess& LabelText();

    // True when the stored language is Chinese, or when none is stored yet.
    static bool IsChinese();
    // Stores the device's language (Chinese or English) unless a language is stored already.
    static void InitLanguage();
    // Stores the language, then refreshes every enabled label in registration order. A refresh that
    // throws stops the rest and reaches the caller.
    static void StaticChangeLanguage(int language);
    // The text in the current language; key itself when no entry matches.
    static std::string GetStr(std::string_view key, bool allMatch);
    // The first entry, in table order, that matches key. begin and end are the code-point span of the
    // match in substring mode, -1 in exact mode and when nothing matches (languageList and english
    // are then null).
    static bool FindLanguage(std::string_view key, bool allMatch,
                             const std::vector<std::string>*& languageList, const std::string*& english,
                             int& begin, int& end);
    // Whether key contains str, ignoring case; begin and end in code points, -1 when not.
    static bool Compare(std::string_view key, std::string_view str, int& begin, int& end);

    // For a button in the scene data.
    void ChangeLanguage(int language);
    void OnTextUpdate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Language>& f) {
        f("AllMatch", &Language::AllMatch);
        f.Method("ChangeLanguage", &Language::ChangeLanguage);
    }

    // The number of labels waiting for language changes, for tests and the scene dump.
    static size_t RegisteredLabels();

private:
    static std::vector<Delegate<>>& CallbackList();
};
