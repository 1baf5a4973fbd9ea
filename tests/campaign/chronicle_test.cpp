// A pending message shown on the map goes into the chronicle: the oldest first, with its hero,
// its text, the month it is shown in and the hero's name, and leaves the pending list.
#include "campaign/chronicle.h"

#include "campaign_fixture.h"

namespace {

class ChronicleTest : public CampaignTest {};

TEST_F(ChronicleTest, PendingMessagesMoveIntoTheChronicleOldestFirst) {
    SetDate(183, 7);
    int hero = AddHero("关羽", kPlayer, 0);
    MessageTask first;
    first.heroid = hero;
    first.type = 4;
    first.data = "关羽<93>";
    store->AddMessageTask(first);
    MessageTask second;
    second.heroid = 0;
    second.data = "襄平<82>";
    store->AddMessageTask(second);

    auto moved = MovePendingMessageToChronicle(*store);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->data, "关羽<93>");
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"襄平<82>"});
    std::vector<Message> chronicle = store->GetMessages();
    ASSERT_EQ(chronicle.size(), 1u);
    EXPECT_EQ(chronicle[0].heroid, hero);
    EXPECT_EQ(chronicle[0].data, "关羽<93>");
    EXPECT_EQ(chronicle[0].date, "183年7月");
    EXPECT_EQ(chronicle[0].name, "关羽");

    moved = MovePendingMessageToChronicle(*store);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(PendingTexts().empty());
    chronicle = store->GetMessages();
    ASSERT_EQ(chronicle.size(), 2u);
    const Message& noHero = chronicle[0].data == "襄平<82>" ? chronicle[0] : chronicle[1];
    EXPECT_EQ(noHero.data, "襄平<82>");
    EXPECT_EQ(noHero.heroid, 0);
    EXPECT_FALSE(noHero.name) << "no hero, no name";
    EXPECT_EQ(noHero.date, "183年7月");

    EXPECT_FALSE(MovePendingMessageToChronicle(*store)) << "nothing left to move";
    EXPECT_EQ(store->GetMessages().size(), 2u);
}

}  // namespace
