#include "screens/custom_heroes/custom_hero_rules.h"

#include <algorithm>

#include "data/data_service.h"
#include "framework/localization_manager.h"
#include "screens/start/characters.h"

namespace custom_heroes {

const char* const kPages[kPageCount] = {
    "刘、诸、葛、司、马、王、孙、曹、李、杨、陈、赵、廉、韩、夏、侯、吕、董、胡、周、许、邓、吴、丁"
    "、黄、郭、袁、何、荀、程、杜、公、曾、孟、庞、关、薛、徐、蔡、高、陆、傅、崔、田、郑",
    "梁、栋、维、启、克、伦、翔、旭、鹏、泽、晨、辰、士、以、建、家、致、树、炎、盛、雄、琛、钧、冠"
    "、策、腾、楠、榕、风、航、弘、义、兴、良、飞、彬、富、和、信、子、杰、涛、昌、成、康",
    "咬、金、英、布、范、增、乐、毅、萧、项、籍、孔、丘、霍、去、病、起、膑、尚、管、夷、吾、鲍、叔"
    "、牙、蒙、恬、翦、斯、不、韦、张、仪、苏、秦、因、齐、姬、平、魏、罃、韩、武、黄、直",
    "誠、先、敬、震、振、壯、會、思、群、豪、心、邦、承、樂、紹、功、松、善、厚、裕、河、哲、江、超"
    "、浩、亮、政、謙、亨、奇、固、之、輪、翰、朗、伯、宏、言、山、天、達、安、岩、中、茂",
    "白、起、战、神、恶、魔、嬴、政、秦、婉、儿、武、则、汉、卿、戬、坚、广、勇、世、民、建、芳、元"
    "、吉、玄、霸、托、塔、靖、晁、盖、宋、江、构、完、颜、歇、输、般、用、织、长、井、伊",
    "构、岳、武、悼、冉、闵、庆、道、欧、阳、修、欢、吉、思、汗、朱、璋、戚、继、光、俞、大、猷、轼"
    "、哲、耀、洵、议、潮、花、荣、逵、燕、青、虎、忽、必、烈、耶、律、楚、材、莱、因、哈",
};

// The same keys in the forms of the other two languages.
const char* const kPagesHk[kPageCount] = {
    "劉、諸、葛、司、馬、王、孫、曹、李、楊、陳、趙、廉、韓、夏、侯、呂、董、胡、周、許、鄧、吳"
    "、丁、黃、郭、袁、何、荀、程、杜、公、曾、孟、龐、關、薛、徐、蔡、高、陸、傅、崔、田、鄭",
    "梁、棟、維、啓、克、倫、翔、旭、鵬、澤、晨、辰、士、以、建、家、致、樹、炎、盛、雄、琛、鈞"
    "、冠、策、騰、楠、榕、風、航、弘、義、興、良、飛、彬、富、和、信、子、傑、濤、昌、成、康",
    "咬、金、英、布、范、增、樂、毅、蕭、項、籍、孔、丘、霍、去、病、起、臏、尚、管、夷、吾、鮑"
    "、叔、牙、蒙、恬、翦、斯、不、韋、張、儀、蘇、秦、因、齊、姬、平、魏、罃、韓、武、黃、直",
    "誠、先、敬、震、振、壯、會、思、群、豪、心、邦、承、樂、紹、功、松、善、厚、裕、河、哲、江"
    "、超、浩、亮、政、謙、亨、奇、固、之、輪、翰、朗、伯、宏、言、山、天、達、安、岩、中、茂",
    "白、起、戰、神、惡、魔、嬴、政、秦、婉、兒、武、則、漢、卿、戩、堅、廣、勇、世、民、建、芳"
    "、元、吉、玄、霸、托、塔、靖、晁、蓋、宋、江、構、完、顏、歇、輸、般、用、織、長、井、伊",
    "構、岳、武、悼、冉、閔、慶、道、歐、陽、修、歡、吉、思、汗、朱、璋、戚、繼、光、俞、大、猷"
    "、軾、哲、耀、洵、議、潮、花、榮、逵、燕、青、虎、忽、必、烈、耶、律、楚、材、萊、因、哈",
};
const char* const kPagesJp[kPageCount] = {
    "劉、諸、葛、司、馬、王、孫、曹、李、楊、陳、趙、廉、韓、夏、侯、呂、董、胡、周、許、鄧、呉"
    "、丁、黄、郭、袁、何、荀、程、杜、公、曽、孟、龐、関、薛、徐、蔡、高、陸、傅、崔、田、鄭",
    "梁、棟、維、啓、克、倫、翔、旭、鵬、沢、晨、辰、士、以、建、家、致、樹、炎、盛、雄、琛、鈞"
    "、冠、策、騰、楠、榕、風、航、弘、義、興、良、飛、彬、富、和、信、子、傑、涛、昌、成、康",
    "咬、金、英、布、范、増、楽、毅、蕭、項、籍、孔、丘、霍、去、病、起、臏、尚、管、夷、吾、鮑"
    "、叔、牙、蒙、恬、翦、斯、不、韋、張、儀、蘇、秦、因、斉、姫、平、魏、罃、韓、武、黄、直",
    "誠、先、敬、震、振、壮、会、思、群、豪、心、邦、承、楽、紹、功、松、善、厚、裕、河、哲、江"
    "、超、浩、亮、政、謙、亨、奇、固、之、輪、翰、朗、伯、宏、言、山、天、達、安、岩、中、茂",
    "白、起、戦、神、悪、魔、嬴、政、秦、婉、児、武、則、漢、卿、戩、堅、広、勇、世、民、建、芳"
    "、元、吉、玄、覇、托、塔、靖、晁、蓋、宋、江、構、完、顔、歇、輸、般、用、織、長、井、伊",
    "構、岳、武、悼、冉、閔、慶、道、欧、陽、修、歓、吉、思、汗、朱、璋、戚、継、光、俞、大、猷"
    "、軾、哲、耀、洵、議、潮、花、栄、逵、燕、青、虎、忽、必、烈、耶、律、楚、材、莱、因、哈",
};

std::vector<std::string> PageCharacters(int page) {
    int code = LocalizationManager::lang();
    const char* const* pages = code == 1 ? kPages : code == 3 ? kPagesJp : kPagesHk;
    const std::string text = pages[(page >= 1 && page <= 5) ? page : 0];
    const std::string comma = "、";
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        size_t at = text.find(comma, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + comma.size();
    }
    return out;
}

int NextPage(int point) {
    return point + 1 > 5 ? 0 : point + 1;
}

std::string TypeKey(const std::string& name, const std::string& key) {
    if (characters::Count(name) > static_cast<size_t>(kMaxNameLength - 1)) return name;
    return name + key;
}

std::string BackSpace(const std::string& name) {
    return characters::DropLast(name);
}

int RandomPortrait(Rng& rng) {
    return rng.Range(1, kMaxPortrait + 1);
}

int SoldierLimit(int strength, int wit) {
    return std::max(0, (strength + 10 * 1 + wit) * 10);
}

bool ApplyToggle(Draft& draft, const std::string& toggleName) {
    static const char* const kArms[] = {"Toggle1", "Toggle2", "Toggle3",
                                        "Toggle4", "Toggle5", "Toggle6"};
    for (int i = 0; i < 6; ++i)
        if (toggleName == kArms[i]) {
            draft.arm = i + 1;
            return true;
        }
    if (toggleName == "LeaderToggle1") {
        draft.leader = 0;
        return true;
    }
    if (toggleName == "LeaderToggle2") {
        draft.leader = 1;
        return true;
    }
    return false;
}

std::string ArmKey(int arm) {
    static const char* const kKeys[] = {"str28", "str29", "str30", "str31", "str32", "str33"};
    return (arm >= 1 && arm <= 6) ? kKeys[arm - 1] : "";
}

AddOutcome AddHero(DataService& store, const Draft& draft, Rng& rng) {
    AddOutcome out;
    if (draft.heroName.empty()) {
        out.toastKey = "str229";
        return out;
    }
    if (draft.leader == 1 &&
        store.GetCustomLeader().size() >= static_cast<size_t>(kMaxCustomRulers)) {
        out.toastKey = "str248";
        return out;
    }
    HeroCustom h;
    h.name = draft.heroName;
    h.imgid = draft.imageId;
    h.strength = draft.strength;
    h.wit = draft.wit;
    h.loyal = draft.loyal;
    h.ap = draft.ap;
    h.arm = draft.arm;
    h.leader = draft.leader;
    h.soldiers = draft.soloer;
    h.lv = 1;
    h.action = 1;
    h.charcter = rng.Range(0, 5);
    store.AddCustomHero(h);
    out.done = true;
    out.toastKey = "str227";
    out.hero = h;
    return out;
}

}  // namespace custom_heroes
