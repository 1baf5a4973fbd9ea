// A general answers an order with a general's words; the ruler who goes himself answers as a
// ruler.
#include "command_fixture.h"
#include "commands/rules/captives.h"
#include "commands/rules/enemy_hero.h"
#include "commands/rules/interior.h"
#include "commands/rules/military.h"

using namespace commands;

namespace {

// Gives four orders to a general and then to the ruler, and checks that the answer is the text
// under that speaker's own key. SetUp places both in the same city, with a captive beside them and
// an enemy ruler in another city to aim at; each Reply pairs an order with its two keys and a
// closure that runs it.
class RulerReplyTest : public CommandTest {
  public:
    void SetUp() override {
        CommandTest::SetUp();
        general = AddHero("关羽", kPlayer, beiping, 90, [](Hero& h) { h.leader = 0; });
        ruler = AddHero("刘备", kPlayer, beiping, 80, [](Hero& h) { h.leader = 1; });
        foe = AddHero("曹操", 2, ji, 90, [](Hero& h) { h.leader = 1; });
        captive = AddHero("于禁", 2, beiping, 20, [](Hero& h) {
            h.capture = 1;
            h.leader = 0;
        });
    }
    int general = 0, ruler = 0, foe = 0, captive = 0;
};

struct Reply {
    const char* order;
    const char* generalKey;
    const char* rulerKey;
    std::function<CommandResult(DataService&, int hero, const RulerReplyTest&)> run;
};

TEST_F(RulerReplyTest, TheRulerDoesNotSpeakAsAGeneral) {
    const std::vector<Reply> replies = {
        {"plunder", "str52", "rulerPlunderTip",
         [](DataService& s, int h, const RulerReplyTest& t) { return Plunder(s, h, t.beiping); }},
        {"persuade a captive", "str55", "rulerPersuadeTip",
         [](DataService& s, int h, const RulerReplyTest& t) {
             return ActionDrop(s, h, t.captive);
         }},
        {"sow discord", "str103", "rulerSchemeTip",
         [](DataService& s, int h, const RulerReplyTest& t) {
             return LeaveScheme(s, kDiscord, h, t.foe);
         }},
        {"move", "str58", "rulerMoveTip",
         [](DataService& s, int h, const RulerReplyTest& t) { return Move(s, h, t.xiangping); }},
    };
    const LocalizationManager& texts = LocalizationManager::GetInstance();
    for (const Reply& reply : replies) {
        SCOPED_TRACE(reply.order);
        for (auto [hero, key] :
             {std::pair{general, reply.generalKey}, std::pair{ruler, reply.rulerKey}}) {
            // A done order uses up the hero, and a move sends him away, so his row is put back
            // before the next one: free to act, with 100 ap and in 北平.
            Hero h = HeroRow(hero);
            h.action = 1;
            h.ap = 100;
            h.city = beiping;
            store->UpdateHero(h);
            CommandResult r = reply.run(*store, hero, *this);
            // Checked first, since a refused order would carry some other text.
            ASSERT_TRUE(r.done());
            EXPECT_EQ(r.heroId, hero);
            EXPECT_EQ(Said(r), texts.Text(key)) << "hero " << h.name.value_or("");
        }
    }
    // 末将 is how a general speaks of himself; this catches a ruler's text that merely copies the
    // general's.
    EXPECT_EQ(texts.Text("rulerSchemeTip").find("末将"), std::string::npos);
}

}  // namespace
