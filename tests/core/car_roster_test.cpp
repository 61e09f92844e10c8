/*
 * Checks the car roster from both sides: the shipped file must load whole, and damaged tables must
 * be reported precisely. GoodCar makes a valid entry, each BadCase spoils the middle one of three,
 * and the test compares the error and looks up which cars remain. Errors are gathered in a list
 * that the caller passes in, while the return value tells whether everything was in order.
 */
#include "core/car_roster.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace sl {
namespace {

TEST(CarRosterContent, ShippedRosterIsCompleteAndClean) {
    CarRoster roster;
    std::vector<std::string> errors;
    ASSERT_TRUE(CarRoster::LoadFile(ContentPath(kCarRosterFile), "content/cars.json", roster, errors))
        << (errors.empty() ? "" : errors.front());
    // An assertion, because the lines below follow the pointers from Find without checking them
    // for null.
    ASSERT_EQ(roster.Count(), 11);
    EXPECT_EQ(roster.Find(0)->CarName, "ZR3");
    EXPECT_EQ(roster.Find(0)->DisplayName, "Zephra ZR3");
    EXPECT_TRUE(roster.Find(10)->SignatureCar);
    // A set drops repeats, so a size of 11 at the end means that no two cars share a display name.
    std::set<std::string> names;
    int signature = 0;
    for (const RosterCar& c : roster.Cars()) {
        names.insert(c.DisplayName);
        // The flag adds 0 or 1, so a total of 1 together with the check on car 10 means that no
        // other car has it.
        signature += c.SignatureCar;
        EXPECT_TRUE(c.opponent.isEasy || c.opponent.isMedium || c.opponent.isBoss) << c.CarName << " never shifts";
    }
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(signature, 1);
    // Compares pointers: both lookups must lead to the same entry, not to equal copies.
    EXPECT_EQ(roster.FindByName("HLXA"), roster.Find(10));
    // One past the last index and one below the first; both give null instead of a neighbouring
    // car.
    EXPECT_EQ(roster.Find(11), nullptr);
    EXPECT_EQ(roster.Find(-1), nullptr);
}

// Holds just enough to be accepted: there is no "Shape" under "Look" and only one opponent level
// flag, so the rest must be optional. The index has to match the place in the list.
Json GoodCar(int index, const std::string& name) {
    return Json{{"index", index},
                {"CarName", name},
                {"DisplayName", "Test " + name},
                {"StockPR", 200},
                {"TopSpeed", 180},
                {"Accel", 40},
                {"Nitro", 30},
                {"CarStars", 1},
                {"TotalBluePrints", 5},
                {"Drag",
                 {{"GearSpeed", {10, 12, 14, 16, 18}},
                  {"Nos_Multiplier", {3.0, 3.5, 4.0}},
                  {"BrakePower", 9},
                  {"MaxSpeed", 120},
                  {"MeterUp", 30}}},
                {"Opponent", {{"isEasy", true}, {"BrakePower", 9}}},
                {"Look", {{"Body", "coupe"}, {"Paint", "FF0000"}}}};
}

// One fault: a label for failure messages, the edit that causes it, and the full text of the first
// error expected.
struct BadCase {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* error;
};

TEST(CarRosterContent, EachFaultNamesFileEntryAndField) {
    const std::vector<BadCase> cases = {
        {"four gears",
         [](Json& c) {
             // A gear short; the message gives the number found.
             c["Drag"]["GearSpeed"] = {10, 12, 14, 16};
         },
         "content/cars.json: cars[1].Drag.GearSpeed: expected 5 integers, got 4"},
        {"a float gear",
         [](Json& c) {
             // A single fraction among whole numbers is enough to have the list refused; it is not
             // rounded.
             c["Drag"]["GearSpeed"] = {10, 12.5, 14, 16, 18};
         },
         "content/cars.json: cars[1].Drag.GearSpeed: expected 5 integers, got other values"},
        {"gears not rising",
         [](Json& c) {
             // The second and third caps are both 12: equal is not enough, each cap must be higher
             // than the last.
             c["Drag"]["GearSpeed"] = {10, 12, 12, 16, 18};
         },
         "content/cars.json: cars[1].Drag.GearSpeed: expected each gear's cap above the one before"},
        {"nitro below 1",
         [](Json& c) {
             // The message carries the position inside the list, counted from 0, so the middle
             // value is [1].
             c["Drag"]["Nos_Multiplier"] = {3.0, 0.5, 4.0};
         },
         "content/cars.json: cars[1].Drag.Nos_Multiplier[1]: expected a number from 1 to 20, got 0.5"},
        {"missing rating", [](Json& c) { c.erase("StockPR"); }, "content/cars.json: cars[1].StockPR: missing"},
        {"text rating", [](Json& c) { c["StockPR"] = "fast"; },
         "content/cars.json: cars[1].StockPR: expected an integer"},
        {"wrong index", [](Json& c) { c["index"] = 4; },
         "content/cars.json: cars[1].index: expected 1 (cars are listed in index order), got 4"},
        {"empty name", [](Json& c) { c["CarName"] = ""; },
         "content/cars.json: cars[1].CarName: expected a non-empty string"},
        {"duplicate name", [](Json& c) { c["CarName"] = "AAA"; },
         "content/cars.json: cars[1].CarName: \"AAA\" is already the name of another car"},
        {"unknown body", [](Json& c) { c["Look"]["Body"] = "boat"; },
         "content/cars.json: cars[1].Look.Body: expected one of coupe, hatch, muscle, super, wagon, pickup, got "
         "\"boat\""},
        {"unknown proportion",
         [](Json& c) {
             // GoodCar has no "Shape", so this assignment creates it with the unknown name as its
             // only member.
             c["Look"]["Shape"] = {{"Fins", 2}};
         },
         "content/cars.json: cars[1].Look.Shape.Fins: not a proportion a body has"},
        {"proportion out of range",
         [](Json& c) {
             c["Look"]["Shape"] = {{"Rake", 9}};
         },
         "content/cars.json: cars[1].Look.Shape.Rake: expected a number from -1 to 6, got 9"},
        {"flag as text", [](Json& c) { c["Opponent"]["isBoss"] = "yes"; },
         "content/cars.json: cars[1].Opponent.isBoss: expected true or false"},
        {"no drag model", [](Json& c) { c.erase("Drag"); }, "content/cars.json: cars[1].Drag: missing"},
    };
    for (const BadCase& bc : cases) {
        // A braced list of three objects becomes a JSON array, so cars[1] is the middle entry,
        // with a good car on either side of it.
        Json table{{"cars", {GoodCar(0, "AAA"), GoodCar(1, "BBB"), GoodCar(2, "CCC")}}};
        bc.spoil(table["cars"][1]);
        CarRoster roster;
        std::vector<std::string> errors;
        EXPECT_FALSE(CarRoster::Parse(table, "content/cars.json", roster, errors)) << bc.what;
        ASSERT_FALSE(errors.empty()) << bc.what;
        // Compared in full and only for the first error, so the order of checks matters when one
        // fault leads to several messages.
        EXPECT_EQ(errors.front(), bc.error) << bc.what;
        // The good cars are kept, the broken one is left out.
        EXPECT_NE(roster.Find(0), nullptr) << bc.what;
        // Find goes by the car's index and not by its position among the kept cars: with car 1
        // left out, 2 still finds the third entry.
        EXPECT_EQ(roster.Find(1), nullptr) << bc.what;
        EXPECT_NE(roster.Find(2), nullptr) << bc.what;
    }
}

TEST(CarRosterContent, UnreadableOrShapelessFilesAreReported) {
    CarRoster roster;
    std::vector<std::string> errors;
    EXPECT_FALSE(CarRoster::Parse(Json{{"vehicles", Json::array()}}, "content/cars.json", roster, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "content/cars.json: cars: expected a list of cars");
    // Emptied between calls, so the count of one belongs to the latest call alone.
    errors.clear();
    // An empty list is said, not passed over: the game cannot start without a car.
    EXPECT_FALSE(CarRoster::Parse(Json{{"cars", Json::array()}}, "content/cars.json", roster, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "content/cars.json: cars: no car could be read; the game needs at least one");
    errors.clear();
    // The path opened and the name shown in errors are separate arguments; the message must start
    // with the second one.
    EXPECT_FALSE(CarRoster::LoadFile("/nonexistent/cars.json", "content/cars.json", roster, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("content/cars.json: ", 0), 0u);
    EXPECT_EQ(roster.Count(), 0);
}

}  // namespace
}  // namespace sl
