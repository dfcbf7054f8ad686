// Templates: nesting with overrides, references, copies of live objects, and bad data.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "engine/base/Limits.h"

#include <nlohmann/json.hpp>

using namespace engine;
using coretest::Recorder;

namespace {
// Template and scene files are turned into object trees, and the tests inspect the result: values,
// positions and where references point. LoadTemplate reads and checks a file, Instantiate builds a
// copy from it, and BuildTree does the building directly from JSON. Bad data is met with a logged
// error and as much of the tree as can be built, so many tests pair a LogCapture, made before the
// call under test, with checks on what was still made.
class Templates : public coretest::EngineTest {};

TEST_F(Templates, NestedTemplateWithOverridesAndReferences) {
  Object* outer = Assets::Instantiate(Assets::LoadTemplate("T/Outer"));
  ASSERT_NE(outer, nullptr);
  Object* guest = outer->Find("Guest");
  ASSERT_NE(guest, nullptr);
  auto* gr = guest->GetComponent<Recorder>();
  EXPECT_EQ(gr->value, 9) << "override wins over the template's value";
  EXPECT_EQ(gr->numbers, (std::vector<int>{1, 2, 3})) << "fields not overridden keep the template's";
  EXPECT_EQ(guest->transform.LocalPosition(), Vec2(5, 0)) << "the placement's own position wins";
  EXPECT_EQ(gr->target.Get(), guest->Find("Eye")) << "a template's reference stays inside its copy";
  EXPECT_FLOAT_EQ(guest->Find("Eye")->transform.LocalScale().x, 2);
  EXPECT_NE(guest->Find("Eye/Lash"), nullptr);
  // The same template placed a second time without overrides: it keeps the name Inner and the
  // value 7, so Guest's overrides did not leak into the shared template.
  Object* plain = outer->Child(1);
  EXPECT_EQ(plain->name, "Inner");
  EXPECT_EQ(plain->GetComponent<Recorder>()->target.Get(), plain->Find("Eye"));
  EXPECT_EQ(plain->GetComponent<Recorder>()->value, 7);
  // A reference to a component, not an object, reaching from the outer template into the nested
  // copy.
  EXPECT_EQ(outer->GetComponent<Recorder>()->peer.Get(), guest->Find("Eye")->GetComponent<Recorder>());
}

TEST_F(Templates, CopyOfLiveObjectKeepsInnerAndOuterReferences) {
  Object* outsider = Object::Create("Outsider");
  Object* inner = Assets::Instantiate(Assets::LoadTemplate("T/Inner"));
  // Changed on the live object only, so the 42 in the copy proves that Clone reads the object and
  // not the template file.
  inner->GetComponent<Recorder>()->value = 42;
  inner->Find("Eye")->GetComponent<Recorder>()->target = outsider;
  // References to something inside the copied tree are moved to the matching object in the copy;
  // the one to the outsider lies beyond the tree and keeps its target.
  Object* copy = Assets::Clone(inner);
  ASSERT_NE(copy, inner);
  EXPECT_EQ(copy->GetComponent<Recorder>()->value, 42);
  EXPECT_EQ(copy->GetComponent<Recorder>()->target.Get(), copy->Find("Eye"));
  EXPECT_EQ(copy->Find("Eye")->GetComponent<Recorder>()->target.Get(), outsider);
}

TEST_F(Templates, LoadAllTemplatesOfAFolderInNaturalOrder) {
  auto all = Assets::LoadAllTemplates("T");
  std::vector<std::string> names;
  for (auto& t : all) names.push_back(t->path);
  // Paths carry no file extension, and the templates in the subfolder T/Bad are not picked up.
  EXPECT_EQ(names, (std::vector<std::string>{"T/Inner", "T/Outer", "T/Pair"}));
}

// Errors come at two moments. Malformed JSON, a file that is not an object or too deep nesting
// makes LoadTemplate return null; an unknown type or field, a wrong value, a dead reference or a
// missing nested template still leaves a template that can be placed.
struct BadCase {
  const char* file;
  const char* logged;  // part of the error line
  bool templateLoads;  // false: "not found" to the caller
};
class BadTemplates : public coretest::EngineTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplates, OneClearErrorAndASafeFallback) {
  const BadCase& c = GetParam();
  LogCapture log;
  auto t = Assets::LoadTemplate(std::string("T/Bad/") + c.file);
  Object* o = t ? Assets::Instantiate(t) : nullptr;
  EXPECT_EQ(t != nullptr, c.templateLoads);
  EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
  EXPECT_TRUE(log.Contains(c.file) || log.Contains("T/Bad")) << "the error names the file: " << log.Text();
  // What was built from bad data must also get through a frame, with its hooks.
  if (o) Frames(1);
}

// The last argument names each case after its file, so a file name may appear once and must hold
// only characters that GoogleTest allows in a test name.
INSTANTIATE_TEST_SUITE_P(Table, BadTemplates,
                         ::testing::Values(BadCase{"UnknownType", "unknown component type 'NoSuchComponent'",
                                                   true},
                                           BadCase{"UnknownField", "unknown field 'valu' of Recorder", true},
                                           BadCase{"WrongType", "wrong type for field 'value'", true},
                                           BadCase{"BadRef", "'Nowhere/At/All' finds no object", true},
                                           BadCase{"Malformed", "malformed JSON", false},
                                           BadCase{"NotAnObject", "must hold one object", false},
                                           BadCase{"SelfPlacing", "not found", true},
                                           BadCase{"MissingTemplate", "template 'T/Nope' not found", true},
                                           BadCase{"Deep", "nests deeper", false}),
                         [](const auto& p) { return std::string(p.param.file); });

TEST_F(Templates, PathsOutsideTheAssetsFolderAreRefused) {
  LogCapture log;
  // Under a root folder called assets this path climbs out and comes straight back to T/Inner;
  // climbing out is enough to be refused.
  EXPECT_EQ(Assets::LoadTemplate("../assets/T/Inner"), nullptr);
  EXPECT_TRUE(log.Contains("leaves the assets folder"));
}

TEST_F(Templates, UnknownTypeStillBuildsTheRest) {
  LogCapture log;
  Object* o = Assets::Instantiate(Assets::LoadTemplate("T/Bad/UnknownType"));
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->GetComponent<Recorder>(), nullptr);
  // Just the unknown component is dropped; the Recorder next to it is built with its value from
  // the file.
  EXPECT_EQ(o->GetComponent<Recorder>()->value, 3);
}

TEST_F(Templates, OperationsBindByNameWithArguments) {
  auto* r = Object::Create("R")->AddComponent<Recorder>();
  EXPECT_TRUE(CallOperation(*r, "Add", OpArgFromJson(Json(5))));
  EXPECT_TRUE(CallOperation(*r, "Add", OpArgFromJson(Json(2))));
  // Add accumulates, 5 + 2, so both calls really ran.
  EXPECT_EQ(r->value, 7);
  LogCapture log;
  EXPECT_FALSE(CallOperation(*r, "Subtract"));
  EXPECT_TRUE(log.Contains("'Subtract' not found on Recorder"));
}

}  // namespace

namespace {
// A scene's references start with a root's name; templates placed in a scene keep theirs inside.
TEST_F(Templates, SceneFilePlacesTemplatesAtRootAndBelow) {
  LogCapture log;
  eng->LoadScene("Placed");
  // A reference that found no target would have been logged, so zero errors covers the whole file.
  EXPECT_EQ(log.Errors(), 0) << log.Text();
  Scene* s = eng->ActiveScene();
  Object* inner = s->FindRoot("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetComponent<Recorder>()->target.Get(), inner->Find("Eye"));
  Object* nested = s->Find("Holder/Nested");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->GetComponent<Recorder>()->target.Get(), nested->Find("Eye"));
  // From one root into a template placed below another: the path passes through Holder and Nested
  // to that copy's own Eye.
  EXPECT_EQ(s->FindRoot("Pointer")->GetComponent<Recorder>()->target.Get(), nested->Find("Eye"));
}
}  // namespace

// Numbers that do not fit their field are refused with the usual error, never converted.
TEST_F(Templates, OutOfRangeNumbersAreRefusedNotConverted) {
  // The limits tried here: the largest float is accepted and 1e39 is not; 2147483648.0 is one past
  // the largest int; 1e19 does not even fit 64 bits. The two long integers would both turn into -1
  // if cut to 32 bits. A whole number written as 12.0 is taken for an int field, unlike an
  // operation's argument, while 2.5 is refused.
  struct Case {
    const char* json;
    int value;       // Recorder.value afterwards (0 = the default kept)
    float rotation;  // afterwards (0 = kept)
    int errors;
  } cases[] = {
      {R"({"value": 12, "rotation": 30})", 12, 30, 0},
      {R"({"value": 12.0, "rotation": 3.4028234663852886e38})", 12, 3.4028234663852886e38f, 0},
      {R"({"value": 1e19})", 0, 0, 1},
      {R"({"value": -1e19})", 0, 0, 1},
      {R"({"value": 9223372036854775807})", 0, 0, 1},
      {R"({"value": 18446744073709551615})", 0, 0, 1},
      {R"({"value": 2147483648.0})", 0, 0, 1},
      {R"({"value": 2.5})", 0, 0, 1},
      {R"({"rotation": 1e39})", 7, 0, 1},
      {R"({"rotation": -1e300})", 7, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::Json in = engine::Json::parse(c.json);
    // The extra braces make "components" an array holding one object. Its value of 7 is what the
    // cases with only a rotation expect back; a case with its own value replaces the 7, so a
    // refusal there leaves the field's default of 0.
    engine::Json object = {{"name", "N"}, {"components", {{{"type", "Recorder"}, {"value", 7}}}}};
    if (in.contains("value")) object["components"][0]["value"] = in["value"];
    if (in.contains("rotation")) object["rotation"] = in["rotation"];
    engine::LogCapture log;
    // The name given here becomes the prefix of each error, which is checked below.
    engine::LoadContext ctx("numbers.json");
    engine::Object* o = engine::Assets::BuildTree(object, ctx, nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetComponent<Recorder>()->value, c.value);
    EXPECT_EQ(o->transform.LocalRotation(), c.rotation);
    EXPECT_EQ(log.Errors(), c.errors) << log.Text();
    if (c.errors) {
      EXPECT_TRUE(log.Contains("numbers.json: ")) << log.Text();
    }
  }
}

namespace {
struct TestService : engine::Component {};

// A level that placed the saved-progress controller with its own key read and saved progress
// elsewhere: level content may hold only level components; scenes may hold app ones.
TEST_F(Templates, ALevelMayNotPlaceAppComponents) {
  RegisterType<TestService>("TestService", ComponentScope::App);
  auto t = Assets::LoadTemplate("T/Bad/PlacesAService");
  ASSERT_NE(t, nullptr);
  LogCapture log;
  // InstantiateLevel applies the restriction to level components at every depth: one service is
  // refused on the root and one on the child Deep, which gives the two errors. The Recorder beside
  // them stays.
  Object* level = Assets::InstantiateLevel(t);
  ASSERT_NE(level, nullptr);
  EXPECT_NE(level->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(level->GetComponent<TestService>(), nullptr);
  EXPECT_EQ(level->Find("Deep")->GetComponent<TestService>(), nullptr);
  EXPECT_EQ(log.Errors(), 2) << log.Text();
  // The place is given as a JSON path counted from 0, so this is the root's second component.
  EXPECT_TRUE(log.Contains("PlacesAService.json: /components/1: 'TestService' is an app component"))
      << log.Text();

  LoadContext ctx("scene");  // a scene builds the same data with the service in place
  Object* built = Assets::BuildTree(t->data, ctx, nullptr, nullptr);
  EXPECT_NE(built->GetComponent<TestService>(), nullptr);
}
}  // namespace

namespace {
// Seventeen small templates, each placing the one before twice, took 42 s to load and would have
// made 262143 objects; a chain of 500 took 80 s.
TEST_F(Templates, ExpansionIsBoundedAndLinearInWhatItMakes) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("skyhook-expand-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "D");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(root / "D" / (name + ".json")) << text;
  };
  // The base case is one object. Each later T file adds one of its own to two copies of the one
  // before, so Tk makes 2^(k+1) - 1 objects: 3 for T1, 7 for T2.
  write("T0", R"({"name":"T0","components":[{"type":"Recorder"}]})");
  for (int k = 1; k <= 17; ++k) {
    const std::string prev = "D/T" + std::to_string(k - 1);
    write("T" + std::to_string(k), R"({"name":"T)" + std::to_string(k) + R"(","children":[{"template":")" +
                                       prev + R"("},{"template":")" + prev + R"("}]})");
  }
  write("C0", R"({"name":"C0"})");
  // Each C file places the one before once, so C499 is a chain of 500 objects, one below the
  // other.
  for (int k = 1; k < 500; ++k)
    write("C" + std::to_string(k), R"({"name":"C)" + std::to_string(k) + R"(","children":[{"template":"D/C)" +
                                       std::to_string(k - 1) + R"("}]})");
  // The root is shared by all tests in the process, so it is put back at the end.
  const fs::path oldRoot = Assets::Root();
  Assets::SetRoot(root);
  {
    LogCapture log;
    auto fits = Assets::LoadTemplate("D/T14");
    ASSERT_NE(fits, nullptr);
    // 2^15 - 1, the largest of the series that fits: T15 would need 65535, more than the 50000
    // allowed.
    EXPECT_EQ(fits->objects, 32767u);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    auto big = Assets::LoadTemplate("D/T17");
    ASSERT_NE(big, nullptr);
    // The template still loads, but placements that would pass the limit are left out and logged,
    // so the count stays within it.
    EXPECT_LE(big->objects, kMaxObjectsPerLoad);
    EXPECT_TRUE(log.Contains("objects) would make more than 50000 objects in one load; not placed"))
        << log.Text();
    auto chain = Assets::LoadTemplate("D/C499");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->objects, 500u);
  }
  Assets::SetRoot(oldRoot);
  fs::remove_all(root);
}
}  // namespace
