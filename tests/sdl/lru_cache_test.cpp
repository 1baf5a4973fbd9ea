/*
 * Checks a keyed cache that evicts the least recently used entries once their summed cost passes
 * its budget. Find and Insert both count as a use, so a lookup made to check one thing also
 * changes what a later step drops. Generations give a second way out, which sweeps untouched
 * entries even when the budget has room.
 */
#include "engine/sdl/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::sdl::LruCache;

TEST(LruCache, ForgetsTheLeastRecentlyUsedFirst) {
    LruCache<std::string, int> c(3);
    // With no cost given an entry counts as 1, so the budget of 3 holds three entries.
    c.Insert("a", 1);
    c.Insert("b", 2);
    c.Insert("c", 3);
    ASSERT_NE(c.Find("a"), nullptr);  // "a" is now the most recent; "b" the oldest
    c.Insert("d", 4);
    EXPECT_EQ(c.Find("b"), nullptr);
    EXPECT_NE(c.Find("a"), nullptr);
    EXPECT_NE(c.Find("c"), nullptr);
    EXPECT_EQ(*c.Find("d"), 4);
    EXPECT_EQ(c.Size(), 3u);
    EXPECT_EQ(c.Evictions(), 1u);
}

TEST(LruCache, BudgetCountsCostsAndKeepsAnOversizedNewcomer) {
    LruCache<int, int> c(100);
    c.Insert(1, 1, 40);
    c.Insert(2, 2, 40);
    c.Insert(3, 3, 40);  // 120 > 100: entry 1 goes
    EXPECT_EQ(c.Find(1), nullptr);
    EXPECT_EQ(c.Cost(), 80u);
    c.Insert(4, 4, 500);  // bigger than the whole budget: everything else goes, it stays
    EXPECT_EQ(c.Size(), 1u);
    EXPECT_NE(c.Find(4), nullptr);
    c.Insert(4, 5, 10);  // replacing updates the cost
    EXPECT_EQ(c.Cost(), 10u);
    EXPECT_EQ(*c.Find(4), 5);
}

TEST(LruCache, EvictionReleasesTheValue) {
    auto owned = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owned;
    LruCache<int, std::shared_ptr<int>> c(1);
    // The move leaves the cache with the only strong reference, so the weak pointer expires only
    // if eviction destroys the value.
    c.Insert(1, std::move(owned));
    c.Insert(2, std::make_shared<int>(8));
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(c.Erase(2));
    EXPECT_FALSE(c.Erase(2));
    EXPECT_EQ(c.Size(), 0u);
}

TEST(LruCache, EntriesNotUsedSinceAGenerationCanBeDropped) {
    LruCache<std::string, int> c(100);
    c.Insert("map", 1);
    c.Insert("dialog", 2);
    c.Insert("title", 3);
    std::uint64_t frame = c.NextGeneration();  // the dialog has closed: the next frame
    c.Find("map");
    c.Find("title");
    EXPECT_EQ(c.EraseUnusedSince(frame), 1u);
    EXPECT_EQ(c.Find("dialog"), nullptr);
    EXPECT_NE(c.Find("map"), nullptr);
    EXPECT_NE(c.Find("title"), nullptr);
    c.NextGeneration();
    c.Insert("new", 4);  // inserting counts as a use
    // The lookups above fell in the previous generation, so "map" and "title" both go.
    EXPECT_EQ(c.EraseUnusedSince(c.Generation()), 2u);
    EXPECT_EQ(c.Size(), 1u);
    EXPECT_NE(c.Find("new"), nullptr);
}

}  // namespace
