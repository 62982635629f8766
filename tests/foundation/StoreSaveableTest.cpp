// Datastores: elements read their saved state by GUID at start-up, queued callbacks
// wait for it, and a save writes every element into one file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "LogCapture.h"
#include "TestDataDir.h"
#include "engine/FileSystem.h"
#include "foundation/ElementSaveable.h"
#include "foundation/StoreSaveable.h"

using namespace VelmoraTools;

namespace {

// These tests save a store of skins to a file and read it back through a second store. On
// initialisation each element is handed its own saved record, looked up by GUID, or nothing when
// there is none; on saving, each element's record becomes JSON text inside the store's file. They
// also cover callbacks queued before initialisation, damaged files and the default identifiers.
// The file lies in a test data directory, which a test creates before its stores touch the disk.
struct SkinSave : ElementSave {
    bool unlocked = false;
    int uses = 0;
};
// The order of the fields here is the order of the keys in the saved text, which the round-trip
// test compares literally.
ENGINE_JSON_RECORD(SkinSave, unlocked, uses)

class Skin : public ElementSaveable<SkinSave> {
public:
    bool unlocked = false;
    int uses = 0;
    // Tells a missing record apart from a record that merely holds default values. It is also
    // false before initialisation, so it means something only afterwards.
    bool receivedNothing = false;

    // An empty optional leaves unlocked and uses as they were, so a new skin keeps its defaults.
    void FromElementSave(std::optional<SkinSave> save) override {
        receivedNothing = !save.has_value();
        if (save) {
            unlocked = save->unlocked;
            uses = save->uses;
        }
    }
    SkinSave ToElementSave() override {
        SkinSave save;
        save.unlocked = unlocked;
        save.uses = uses;
        return save;
    }
};

// The GUID is set by hand because it is the key that links an element to its saved record across
// stores; a generated one would differ in each store.
std::shared_ptr<Skin> MakeSkin(const std::string& guid, const std::string& name) {
    auto skin = std::make_shared<Skin>();
    skin->guid = guid;
    skin->_name = name;
    return skin;
}

StoreSaveable<Skin> MakeStore() {
    StoreSaveable<Skin> store;
    store.saveName = "skins";
    store.elements = {MakeSkin("g-red", "Red"), MakeSkin("g-blue", "Blue")};
    return store;
}

}  // namespace

TEST(StoreSaveableTest, StateRoundTripsThroughTheStoreFile) {
    TestDataDir data;
    StoreSaveable<Skin> store = MakeStore();
    store.Initialize();
    EXPECT_TRUE(store.GetElementByName("Red")->receivedNothing);
    store.GetElementByGuid("g-red")->unlocked = true;
    store.GetElementByGuid("g-red")->uses = 3;
    ASSERT_TRUE(store.Save());
    // Each value is a JSON text stored as a string, hence the escaped quotes. Entries follow the
    // order of the elements, and blue is written although it never changed.
    EXPECT_EQ(engine::FileSystem::ReadText(data.File("skins.save")).value_or(""),
              R"({"datas":[{"guid":"g-red","value":"{\"unlocked\":true,\"uses\":3}"},)"
              R"({"guid":"g-blue","value":"{\"unlocked\":false,\"uses\":0}"}]})");

    // A later run: the removed element's entry stays, a new element gets nothing.
    StoreSaveable<Skin> next;
    next.saveName = "skins";
    next.elements = {MakeSkin("g-green", "Green"), MakeSkin("g-red", "Red")};
    next.Initialize();
    Skin* red = next.GetElementByName("Red");
    EXPECT_FALSE(red->receivedNothing);
    EXPECT_TRUE(red->unlocked);
    EXPECT_EQ(red->uses, 3);
    EXPECT_TRUE(next.GetElementByGuid("g-green")->receivedNothing);
    ASSERT_TRUE(next.Save());
    // Red and blue come from the file and green is appended, so green sits at index 2 even though
    // it is the first element of this store.
    EXPECT_EQ(next.storeSave->datas.size(), 3u);
    EXPECT_EQ(next.storeSave->datas[2].guid, "g-green");
    EXPECT_EQ(next.storeSave->GetData("g-blue"), R"({"unlocked":false,"uses":0})");
    EXPECT_EQ(next.storeSave->GetData("unknown"), "");
}

TEST(StoreSaveableTest, CallbacksWaitForInitialisationAndLaterOnesRunAtOnce) {
    TestDataDir data;
    StoreSaveable<Skin> store = MakeStore();
    Skin& red = *store.GetElementByName("Red");
    int calls = 0;
    red.AfterInitialization([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    store.Initialize();
    EXPECT_EQ(calls, 1);
    red.AfterInitialization([&] { calls += 10; });
    // 1 + 10 = 11 straight after the call: once the element is initialised, the callback runs
    // before AfterInitialization returns.
    EXPECT_EQ(calls, 11);
    store.Initialize();  // the first callback was dropped after it ran
    EXPECT_EQ(calls, 11);
}

TEST(StoreSaveableTest, ACorruptStoreFileStartsEveryElementFresh) {
    TestDataDir data;
    // The text breaks off inside the first entry, so the file as a whole cannot be parsed and no
    // element gets a record.
    ASSERT_TRUE(
        engine::FileSystem::AtomicWriteText(data.File("skins.save"), R"({"datas":[{"guid":"g-red","val)"));
    LogCapture log;
    StoreSaveable<Skin> store = MakeStore();
    store.Initialize();
    EXPECT_TRUE(store.GetElementByName("Red")->receivedNothing);
    EXPECT_TRUE(store.GetElementByName("Red")->IsInitialized());
    EXPECT_FALSE(log.Errors().empty());

    // An entry whose own text is damaged gives that element nothing, the others their state.
    StoreSave save;
    // Writes the file without a store, under the name and extension that MakeStore's saveName
    // leads to: skins.save.
    save.saveFileConfig = FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, "", "skins", "save");
    // The outer file stays valid JSON, since this damaged text is just a string value in it. Only
    // red's own record fails to parse.
    save.SetData("g-red", "{not json");
    save.SetData("g-blue", R"({"unlocked":true,"uses":1})");
    ASSERT_TRUE(save.Save());
    StoreSaveable<Skin> again = MakeStore();
    again.Initialize();
    EXPECT_TRUE(again.GetElementByName("Red")->receivedNothing);
    EXPECT_TRUE(again.GetElementByName("Blue")->unlocked);
}

TEST(StoreSaveableTest, NewElementsAndStoresGetDistinctGuids) {
    Skin a;
    Skin b;
    // A GUID text has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(a.Guid().size(), 36u);
    EXPECT_NE(a.Guid(), b.Guid());
    EXPECT_EQ(a.Name(), "Unnamed");
    StoreSaveable<Skin> one;
    StoreSaveable<Skin> two;
    // Stores left unnamed get different save names, so they do not write to the same file.
    EXPECT_NE(one.saveName, two.saveName);
}
