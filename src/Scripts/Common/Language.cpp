/*
 * Translates label texts between English and Chinese and keeps enabled labels in step with the
 * stored choice. GetStr has FindLanguage look a text up in the table, in either language, and
 * returns the entry's wording for the current language, spliced into the surrounding text when
 * only a part matched. Enabled labels sit as callbacks in one shared list; StaticChangeLanguage
 * stores the new choice and then calls them, and each re-reads its label through LabelText and
 * rewrites it. Matching runs on case-folded code points, so the spans passed around are code-point
 * indices, not byte offsets.
 */
#include "Scripts/Common/Language.h"

#include <fmt/format.h>

#include <algorithm>

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/StringExtensions.h"

REGISTER_COMPONENT(Language);

namespace {

constexpr std::string_view kLanguageKey = "language";

// Entries 30, 40 and 66 end in a space on purpose: the day and level labels are built around them.
const std::vector<Language::Entry>& Table() {
    // The order matters in substring mode, where the first entry found inside the label wins.
    // "Restart" stands before "Start", so the label "Restart" becomes "重新开始"; the other way round
    // "Start" would match inside it and leave "Re开始游戏".
    static const std::vector<Language::Entry> table = {
        {"Click Move", {"点击移动"}},                                                                   // 1
        {"Ranger", {"都市精英"}},                                                                       // 2
        {"Lightning", {"暴力男孩"}},                                                                    // 3
        {"Shotgun", {"退役壮汉"}},                                                                      // 4
        {"Crack", {"流浪士兵"}},                                                                        // 5
        {"Commander", {"导弹少女"}},                                                                    // 6
        {"Tap Shot", {"点击射击"}},                                                                     // 7
        {"Tip: Don't fired continuously", {"友情提示：连续射击子弹会被快速打光"}},                      // 8
        {"Zombies", {"僵尸数量"}},                                                                      // 9
        {"Task goal", {"任务目标"}},                                                                    // 10
        {"Kill all zombies", {"清除进攻的僵尸"}},                                                       // 11
        {"Civilians at the rescue site", {"营救站点的平民"}},                                           // 12
        {"No coins", {"金币不足"}},                                                                     // 13
        {"No peoples", {"未达成目标"}},                                                                 // 14
        {"Restart Rescue", {"重新营救"}},                                                               // 15
        {"Failure", {"营救失败"}},                                                                      // 16
        {"Try again. Don't be discouraged", {"再来一次,不要气馁"}},                                     // 17
        {"You can try to unlock or upgrade heroes", {"您可以尝试解锁或者升级英雄"}},                    // 18
        {"Success", {"营救成功"}},                                                                      // 19
        {"Rescue successful, please proceed to the next rescue site", {"解救成功，请前往下个营救点"}},  // 20
        {"Begin", {"起点"}},                                                                            // 21
        {"End", {"终点"}},                                                                              // 22
        {"Game Tips", {"游戏提示"}},                                                                    // 23
        {"OK", {"明白了"}},                                                                             // 24
        {"Unlock", {"解锁"}},                                                                           // 25
        {"Buy", {"购买"}},                                                                              // 26
        {"Count", {"数量"}},                                                                            // 27
        {"Free", {"免费"}},                                                                             // 28
        {"Setup", {"系统设置"}},                                                                        // 29
        {"Get to Level ", {"达到第"}},                                                                  // 30
        {"Infection", {"丧尸模式"}},                                                                    // 31
        {"Train", {"火车模式"}},                                                                        // 32
        {"About", {"玩法说明"}},                                                                        // 33
        {"Restart", {"重新开始"}},                                                                      // 34
        {"Start", {"开始游戏"}},                                                                        // 35
        {"Props", {"商店道具"}},                                                                        // 36
        {"Resume", {"继续游戏"}},                                                                       // 37
        {"Menu", {"主界面"}},                                                                           // 38
        {"Best", {"最佳成绩"}},                                                                         // 39
        {"Level ", {"第"}},                                                                             // 40
        {"Hp", {"生命"}},                                                                               // 41
        {"Coin is not enough to unlock", {"金币不足无法解锁"}},                                         // 42
        {"Game tip: click and pull to control the role", {"游戏提示：点击拉动就可以控制角色"}},         // 43
        {"Congratulations!", {"恭喜！获得胜利\n\n您将获得以下奖励"}},                                   // 44
        {"Successfully infect humans", {"成功感染人类"}},                                               // 45
        {"Collision", {"碰撞模式"}},                                                                    // 46
        {"Unlock after 60 levels", {"60关后解锁"}},                                                     // 47
        {"Up", {"升级"}},                                                                               // 48
        {"Volume On", {"音效打开"}},                                                                    // 49
        {"Volume Off", {"音效关闭"}},                                                                   // 50
        {"Effect On", {"效果打开"}},                                                                    // 51
        {"Effect Off", {"效果关闭"}},                                                                   // 52
        {"Name", {"名字"}},                                                                             // 53
        {"Skill", {"技能"}},                                                                            // 54
        {"Lock", {"未解锁"}},                                                                           // 55
        {"Pause", {"游戏暂停"}},                                                                        // 56
        {"Victory", {"胜利"}},                                                                          // 57
        {"Failed", {"游戏失败"}},                                                                       // 58
        {"Next", {"下一关"}},                                                                           // 59
        {"Again", {"再来一次"}},                                                                        // 60
        {"Back", {"返回"}},                                                                             // 61
        {"Continue", {"继续"}},                                                                         // 62
        {"Complete the infection", {"完成全部感染"}},                                                   // 63
        {"Close", {"关闭"}},                                                                            // 64
        {".", {"关"}},                                                                                  // 65
        {" ", {"天"}},                                                                                  // 66
        {"Progress is not being saved", {"游戏进度未能保存"}},  // the menu's banner while saving fails
        {"The save file cannot be written", {"存档文件无法写入"}},
    };
    return table;
}

// The table's texts case-folded once, so a lookup folds only the key.
struct FoldedEntry {
    std::u32string english;
    std::vector<std::u32string> translations;
};

// Entry i here must stay entry i of LanguageDictionary, because FindLanguage walks both tables
// with one index. It is built on the first lookup and can be kept for good, since the table it
// copies is constant.
const std::vector<FoldedEntry>& FoldedTable() {
    static const std::vector<FoldedEntry> folded = [] {
        std::vector<FoldedEntry> out;
        for (const auto& e : Language::LanguageDictionary()) {
            FoldedEntry f{StringExtensions::CodePoints(e.English, true), {}};
            for (const auto& t : e.Translations)
                f.translations.push_back(StringExtensions::CodePoints(t, true));
            out.push_back(std::move(f));
        }
        return out;
    }();
    return folded;
}

// Both texts must already be folded the same way, as the search itself is exact. The end is
// exclusive: "level " in "level 5" gives begin 0 and end 6.
bool Occurs(const std::u32string& key, const std::u32string& str, int& begin, int& end) {
    begin = StringExtensions::Find(key, str);
    if (begin < 0) {
        begin = end = -1;
        return false;
    }
    end = begin + int(str.size());
    return true;
}

// The span was measured on the folded key but cuts the original one. That works because folding
// turns each code point into exactly one other, so positions agree. "Level 5" with the span 0 to 6
// and the replacement "第" gives "第5".
std::string Splice(std::string_view key, int begin, int end, const std::string& replacement) {
    return StringExtensions::Substring(key, 0, begin) + replacement + StringExtensions::Substring(key, end);
}

}  // namespace

const std::vector<Language::Entry>& Language::LanguageDictionary() { return Table(); }

const std::vector<int>& Language::LanguageList() {
    // A language's position here is its index into every entry's Translations. English has no slot
    // because its wording is the entry's own key text. A further language needs its code appended
    // here and its translation at the same position in the entries; GetStr leaves a text alone
    // where that translation is absent.
    static const std::vector<int> list = {Chinese};
    return list;
}

// Holds one callback for each enabled label, pushed by OnEnable and erased by OnDisable. Being a
// function's static, it exists by the time the first label registers.
std::vector<Delegate<>>& Language::CallbackList() {
    static std::vector<Delegate<>> list;
    return list;
}

Language::LabelTextAccess& Language::LabelText() {
    static LabelTextAccess access;
    return access;
}

size_t Language::RegisteredLabels() { return CallbackList().size(); }

// With nothing stored this answers Chinese whatever the device, whereas GetStr asks the device in
// that case. Once InitLanguage has stored a choice, both go by the same value.
bool Language::IsChinese() { return PlayerPrefs::GetInt(kLanguageKey, Chinese) == Chinese; }

void Language::InitLanguage() {
    if (PlayerPrefs::HasKey(kLanguageKey)) return;
    const int device = Application::systemLanguage();
    // Three device codes count as Chinese; a device with any other code starts in English. Going
    // through StaticChangeLanguage also refreshes labels that were enabled before this call.
    StaticChangeLanguage(device == 6 || device == 40 || device == 41 ? Chinese : English);
}

void Language::StaticChangeLanguage(int language) {
    // The choice is stored before the callbacks run, because each of them ends in GetStr, which
    // reads the stored value.
    PlayerPrefs::SetInt(kLanguageKey, language);
    // A snapshot: a refresh must not see the list it walks change under it.
    const std::vector<Delegate<>> callbacks = CallbackList();
    // A label disabled by an earlier callback in this walk is still in the snapshot and gets its
    // call; the test skips only targets that no longer exist.
    for (const Delegate<>& callback : callbacks)
        if (callback) callback();
}

// Folds both texts on each call. FindLanguage goes straight to Occurs instead, with its key folded
// once and the table's texts folded in advance.
bool Language::Compare(std::string_view key, std::string_view str, int& begin, int& end) {
    return Occurs(StringExtensions::CodePoints(key, true), StringExtensions::CodePoints(str, true), begin,
                  end);
}

// The returned pointers lead into the static table, so they stay valid and must not be freed. The
// out parameters are also written while the search runs, so their values mean something only after
// the return.
bool Language::FindLanguage(std::string_view key, bool allMatch,
                            const std::vector<std::string>*& languageList, const std::string*& english,
                            int& begin, int& end) {
    const std::u32string folded = StringExtensions::CodePoints(key, true);
    const auto& table = LanguageDictionary();
    const auto& foldedTable = FoldedTable();
    for (size_t i = 0; i < table.size(); ++i) {
        english = &table[i].English;
        languageList = &table[i].Translations;
        const FoldedEntry& f = foldedTable[i];
        if (allMatch) {
            // A span of -1 on a successful return tells GetStr to replace the whole text.
            begin = end = -1;
            // The translations count too, so that a label shown in Chinese can switch back to English.
            if (folded == f.english || std::ranges::find(f.translations, folded) != f.translations.end())
                return true;
            continue;
        }
        // English is tried before the translations of the same entry, and a whole entry before the
        // next one. The span is that of the first occurrence in the key, so one lookup leads to
        // one replacement and the rest of the label stays as it was.
        if (Occurs(folded, f.english, begin, end)) return true;
        for (const auto& t : f.translations)
            if (Occurs(folded, t, begin, end)) return true;
    }
    languageList = nullptr;
    english = nullptr;
    begin = end = -1;
    return false;
}

std::string Language::GetStr(std::string_view key, bool allMatch) {
    const std::vector<std::string>* languageList = nullptr;
    const std::string* english = nullptr;
    int begin = -1, end = -1;
    if (!FindLanguage(key, allMatch, languageList, english, begin, end)) return std::string(key);

    // 0 stands for nothing stored; the device's own language code is then used for this call
    // without being saved.
    int code = PlayerPrefs::GetInt(kLanguageKey, 0);
    if (code == 0) code = Application::systemLanguage();
    // English is answered from the entry's key text and has to be handled before the slot search,
    // which would not find it. The table's spelling replaces the matched part, so "LEVEL 5" comes
    // back as "Level 5" in substring mode.
    if (code == English) return begin == -1 ? *english : Splice(key, begin, end, *english);

    const auto& slots = LanguageList();
    const auto slot = std::ranges::find(slots, code);
    // A language without a slot, which a device code can be, leaves the text unchanged, and so
    // does an entry with too few translations. For Chinese the index is 0, the first translation.
    if (slot == slots.end()) return std::string(key);
    const size_t index = size_t(slot - slots.begin());
    if (index >= languageList->size()) return std::string(key);
    const std::string& translation = (*languageList)[index];
    return begin == -1 ? translation : Splice(key, begin, end, translation);
}

void Language::ChangeLanguage(int language) {
    Log::Info(fmt::format("change language {}", language));
    StaticChangeLanguage(language);
}

// No separate key is kept: the text now on the label is the key for the next lookup. This can go
// back and forth because FindLanguage matches translations as well as English, so "点击移动" leads to
// "Click Move" and back again.
void Language::OnTextUpdate() {
    const LabelTextAccess& label = LabelText();
    // Until both functions are connected, labels keep the text they have.
    if (!label.get || !label.set) return;
    const std::optional<std::string> current = label.get(gameObject());
    if (!current) return;
    const std::string translated = GetStr(*current, AllMatch);
    // A text that is already right is not written again.
    if (translated != *current) label.set(gameObject(), translated);
}

void Language::Awake() { OnTextUpdate(); }

// Registers for later changes and also refreshes at once, because the language may have changed
// while the label was disabled and got no calls.
void Language::OnEnable() {
    CallbackList().push_back(Delegate<>(this, &Language::OnTextUpdate));
    OnTextUpdate();
}

void Language::OnDisable() {
    auto& list = CallbackList();
    // A delegate made anew equals the one OnEnable pushed, since equality goes by target and
    // method. Erasing one keeps the others in registration order, and it cannot disturb a refresh
    // in progress, which walks a copy.
    const Delegate<> mine(this, &Language::OnTextUpdate);
    if (auto it = std::ranges::find(list, mine); it != list.end()) list.erase(it);
}
