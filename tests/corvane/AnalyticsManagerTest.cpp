#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/sdk/AppsFlyerManager.h"
#include "corvane/sdk/FacebookManager.h"
#include "corvane/sdk/FacebookSdk.h"
#include "corvane/systems/analytics/AnalyticsManager.h"
#include "corvane/systems/analytics/AppMetricaManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

// A test event with a fixed name and parameters; without a marker it reaches no listener.
class NamedEvent : public AnalyticsEvent {
  public:
    explicit NamedEvent(std::string name, AnalyticsParameters params = {})
        : name_(std::move(name)), params_(std::move(params)) {}
    std::string GetEventName() const override { return name_; }
    void AppendEventParameters(AnalyticsParameters& out) const override {
        out.insert(out.end(), params_.begin(), params_.end());
    }

  private:
    std::string name_;
    AnalyticsParameters params_;
};
// Routing goes by the marker base class alone, so the inherited constructors are all this needs.
class MetricaEvent : public NamedEvent, public IAppMetricaEvent {
    using NamedEvent::NamedEvent;
};
class TwoMarkerEvent : public NamedEvent, public IAppMetricaEvent, public IFacebookEvent {
    using NamedEvent::NamedEvent;
};

class AnalyticsManagerTest : public testing::FrameworkTest {
  protected:
    std::vector<std::string> received;
    // The marker is passed only for its type: decltype picks the Subscribe instance and the value
    // is unused. Each delivery is recorded as tag:name, which shows both who got it and in what
    // order.
    void Listen(const char* tag, int key, auto marker) {
        using Marker = decltype(marker);
        AnalyticsManager::Subscribe<Marker>(
            engine::ListenerId::Keyed(this, static_cast<std::uintptr_t>(key)),
            [this, tag](const AnalyticsEvent& e) {
                received.push_back(std::string(tag) + ":" + e.GetEventName());
            });
    }
};

TEST_F(AnalyticsManagerTest, EventsReachTheSendersOfEachMarkerTheyCarry) {
    AnalyticsManager::Initialize();
    Listen("metrica", 1, IAppMetricaEvent{});
    Listen("facebook", 2, IFacebookEvent{});
    Listen("metrica-too", 3, IAppMetricaEvent{});
    AnalyticsManager::SendEvent(MetricaEvent("level_start"));
    AnalyticsManager::SendEvent(NamedEvent("unrouted"));
    AnalyticsManager::SendEvent(TwoMarkerEvent("both"));
    // Delivery is grouped by marker, then by order of subscription: facebook subscribed second but
    // comes last for the event with both markers. The event without a marker leaves no entry.
    EXPECT_EQ(received,
              (std::vector<std::string>{"metrica:level_start", "metrica-too:level_start",
                                        "metrica:both", "metrica-too:both", "facebook:both"}));
}

TEST_F(AnalyticsManagerTest, OneSenderOnTwoMarkersGetsTheEventTwice) {
    int calls = 0;
    auto count = [&](const AnalyticsEvent&) { ++calls; };
    // Both subscriptions use the same listener id, so this shows that ids are not merged across
    // markers.
    AnalyticsManager::Subscribe<IAppMetricaEvent>(engine::ListenerId::Keyed(this, 1), count);
    AnalyticsManager::Subscribe<IFacebookEvent>(engine::ListenerId::Keyed(this, 1), count);
    AnalyticsManager::SendEvent(TwoMarkerEvent("both"));
    EXPECT_EQ(calls, 2);
}

TEST_F(AnalyticsManagerTest, DebugModeLogsEveryEventRoutedOrNot) {
    AnalyticsManager::SetSettings({true});
    engine::LogCapture log;
    // The event has no marker and nobody subscribes, so the log entry cannot hinge on routing.
    AnalyticsManager::SendEvent(NamedEvent("level_finish", {{"level", std::int64_t{3}},
                                                            {"result", std::string("win")},
                                                            {"progress", 0.5},
                                                            {"first", true}}));
    // One entry holds the whole text, with the four kinds of value each in their own form and in
    // the order given.
    EXPECT_EQ(log.CountContaining("Analytics Event Name: level_finish\nParameters:\n[level]: 3\n"
                                  "[result]: win\n[progress]: 0.5\n[first]: true\n"),
              1u);
}

TEST_F(AnalyticsManagerTest, DebugTextOfOneParameterIsThreeLines) {
    EXPECT_EQ(AnalyticsManager::DebugText(NamedEvent("skin_unlock", {{"id", std::int64_t{7}}})),
              "Analytics Event Name: skin_unlock\nParameters:\n[id]: 7\n");
}

TEST_F(AnalyticsManagerTest, WithDebugModeOffNothingIsLogged) {
    AnalyticsManager::Initialize();  // the shipped settings keep it off
    ASSERT_FALSE(AnalyticsManager::Settings().DebugMode());
    engine::LogCapture log;
    AnalyticsManager::SendEvent(MetricaEvent("level_start"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsManagerTest, AppMetricaAppendsOneFlushedJsonLinePerEventInParameterOrder) {
    AnalyticsManager::Initialize();
    AppMetricaManager::Initialize();
    // The keys are out of alphabetical order, so a writer that sorts them would fail the dump
    // check below.
    AnalyticsManager::SendEvent(
        MetricaEvent("level_start", {{"zeta", std::int64_t{1}}, {"alpha", std::string("a")}}));
    AnalyticsManager::SendEvent(MetricaEvent("level_finish", {{"result", std::string("win")}}));
    AnalyticsManager::SendEvent(NamedEvent("not_for_metrica"));

    // Read while the service is still running, so the lines must already be flushed.
    std::ifstream in(dir.Path() / "analytics" / "appmetrica.jsonl");
    // ordered_json keeps keys as written; plain json would sort them and hide a wrong order.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"zeta":1,"alpha":"a"})");
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_EQ(lines[1]["event"], "level_finish");
    EXPECT_EQ(AppMetricaManager::Service()->SentCount(), 2u);
}

TEST_F(AnalyticsManagerTest, AppMetricaMakesTextValidAndKeepsSendingAfterABadEvent) {
    AnalyticsManager::Initialize();
    AppMetricaManager::Initialize();
    // Three kinds of broken UTF-8: 0xFF is never valid, 0xC3 needs a continuation byte but meets
    // an m, and 0xE9 is cut off by the end of the text. Each becomes one U+FFFD.
    EXPECT_NO_THROW(AnalyticsManager::SendEvent(MetricaEvent(
        "skin_\xFF", {{"na\xC3me", std::string("Zo\xE9")}, {"level", std::int64_t{2}}})));
    AnalyticsManager::SendEvent(MetricaEvent("level_start"));

    std::ifstream in(dir.Path() / "analytics" / "appmetrica.jsonl");
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "skin_\uFFFD");
    EXPECT_EQ(lines[0]["parameters"].dump(), "{\"na\uFFFDme\":\"Zo\uFFFD\",\"level\":2}");
    EXPECT_EQ(lines[1]["event"], "level_start");
}

// The line as the writer built on nlohmann's ordered tree wrote it.
std::string TreeWriterLine(const std::string& name, const AnalyticsParameters& parameters,
                           double time) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Assigning by key lets a repeated key keep its first place but take the last value: a=1,
    // b=true, a="x" gives {"a":"x","b":true}.
    for (const auto& [key, value] : parameters)
        std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    nlohmann::ordered_json line;
    line["event"] = name;
    line["parameters"] = std::move(params);
    line["time"] = time;
    return line.dump();
}

// Compares raw text, so number format, escapes and key order all count, which a comparison of
// parsed values would miss.
TEST_F(AnalyticsManagerTest, AppMetricaLinesMatchTheTreeWriterByteForByte) {
    AppMetricaManager::Initialize();
    AppMetrica* service = AppMetricaManager::Service();
    ASSERT_NE(service, nullptr);
    struct Case {
        const char* label;
        std::string name;
        AnalyticsParameters parameters;
    };
    // Edge values for each kind. The lowest int64 is written as a subtraction because its
    // magnitude does not fit a signed literal; NaN and infinity have no JSON form, and the tree
    // writer dumps them as null.
    const Case cases[] = {
        {"no parameters", "level_start", {}},
        {"every kind of value",
         "level_finish",
         {{"level_number", std::int64_t{9}},
          {"negative", std::int64_t{-9223372036854775807 - 1}},
          {"big", std::int64_t{9223372036854775807}},
          {"tenth", 0.1},
          {"whole", 3.0},
          {"tiny", 5e-324},
          {"huge", 1.7976931348623157e308},
          {"small", 0.00012},
          {"e16", 1e16},
          {"nan", std::numeric_limits<double>::quiet_NaN()},
          {"inf", -std::numeric_limits<double>::infinity()},
          {"yes", true},
          {"no", false},
          {"empty", std::string()},
          {"text", std::string("Zoë \"the\" racer \\ / 🏀 \b\t\n\f\r\x01\x1f\x7f")}}},
        {"a key given twice", "ad", {{"a", std::int64_t{1}}, {"b", true}, {"a", std::string("x")}}},
        {"escapes in the name and keys", "na\"me\n", {{"k\\ey\t", std::int64_t{0}}}},
    };
    const auto file = dir.Path() / "analytics" / "appmetrica.jsonl";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts without a file, so the first line read is its own.
        std::filesystem::remove(file);
        service->ReportEvent(c.name, c.parameters);
        service->SendEventsBuffer();
        std::ifstream in(file);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        // The service stamps its own time, so the reference line borrows it from the output; the
        // number must therefore survive parsing and dumping unchanged.
        const double time = nlohmann::ordered_json::parse(line)["time"].get<double>();
        EXPECT_EQ(line, TreeWriterLine(c.name, c.parameters, time));
        EXPECT_FALSE(std::getline(in, line)) << "one line per event";
    }
}

TEST_F(AnalyticsManagerTest, AppMetricaLogsOnceWhenItsSinkCannotBeWritten) {
    // A plain file under the folder's name keeps the folder from being created; the temporary
    // stream closes it at once.
    std::ofstream(dir.Path() / "analytics") << "a file where the folder should be";
    AppMetricaManager::Initialize();
    engine::LogCapture log;
    AppMetrica* service = AppMetricaManager::Service();
    for (int i = 0; i < 3; ++i) {
        service->ReportEvent("level_start", {});
        service->SendEventsBuffer();
    }
    // Three failed writes give one log line, yet all three events count as sent.
    EXPECT_EQ(log.CountContaining("Cannot write analytics events to"), 1u);
    EXPECT_EQ(service->SentCount(), 3u);
}

TEST_F(AnalyticsManagerTest, AppMetricaSinkIsCappedAndKeepsTheNewestEvents) {
    AppMetricaManager::Initialize();
    AppMetrica* service = AppMetricaManager::Service();
    service->maxSinkBytes = 2000;  // some 28 lines
    const auto folder = dir.Path() / "analytics";
    const auto lines = [](const std::filesystem::path& file) {
        std::vector<std::int64_t> numbers;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            numbers.push_back(nlohmann::json::parse(line)["parameters"]["n"].get<std::int64_t>());
        return numbers;
    };
    // Sends of one line and of a few together, past the cap many times over.
    std::int64_t n = 0;
    for (int send = 0; send < 120; ++send) {
        for (int k = 0; k < 1 + send % 3; ++k)
            service->ReportEvent("level_start", {{"n", n++}});
        service->SendEventsBuffer();
        ASSERT_LE(std::filesystem::file_size(folder / "appmetrica.jsonl"), 2000u);
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "appmetrica.1.jsonl"));
    EXPECT_LE(std::filesystem::file_size(folder / "appmetrica.1.jsonl"), 2000u);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2);
    // The older file then the current one: the newest events, whole lines, none missing.
    std::vector<std::int64_t> kept = lines(folder / "appmetrica.1.jsonl");
    const auto current = lines(folder / "appmetrica.jsonl");
    kept.insert(kept.end(), current.begin(), current.end());
    ASSERT_GT(kept.size(), 28u) << "at least a cap's worth of the newest is kept";
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], n - static_cast<std::int64_t>(kept.size() - i));
    EXPECT_EQ(service->SentCount(), static_cast<std::size_t>(n));

    // One send past the cap on its own still goes whole into a file of its own.
    for (int k = 0; k < 40; ++k)
        service->ReportEvent("level_start", {{"n", n++}});
    service->SendEventsBuffer();
    EXPECT_EQ(lines(folder / "appmetrica.jsonl").size(), 40u);
}

// The first key has 10 + 10 + 2 = 22 characters. The second is one short; the third has 22 but
// ends in a sign that is neither letter nor digit.
TEST(AppsFlyerKey, OnlyTwentyTwoLettersAndDigitsPass) {
    EXPECT_TRUE(AppsFlyerManager::IsValidDevKey("abcdefghij0123456789XY"));
    EXPECT_FALSE(AppsFlyerManager::IsValidDevKey("abcdefghij0123456789X"));
    EXPECT_FALSE(AppsFlyerManager::IsValidDevKey("abcdefghij0123456789X!"));
    EXPECT_FALSE(AppsFlyerManager::IsValidDevKey(""));
}

class SdkBridgeTest : public testing::FrameworkTest {
  protected:
    // Assets copied from the shipped ones, with the SDK keys replaced.
    void UseAssets(const std::string& appsFlyerKey) {
        const auto assets = dir.Path() / "assets";
        std::filesystem::copy(VELMORA_DEFAULT_ASSETS_DIR, assets,
                              std::filesystem::copy_options::recursive);
        std::ofstream(assets / "Resources" / "AppsFlyer.json", std::ios::trunc)
            << nlohmann::json{{"devKey", appsFlyerKey}, {"appId", "id"}}.dump();
        // The old app goes before the static state is reset, and the new one is built last so that
        // it gets the changed assets.
        app.reset();
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.saveDir = dir.Path() / "save";
        config.assetsDir = assets;
        app = std::make_unique<engine::App>(config);
    }
};

TEST_F(SdkBridgeTest, AppsFlyerStartsWithAGoodKeyAndNeverLogsIt) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Zq8Kp2Lm9Xv4Tn7Rb3Wc5Y", true}, {"Zq8Kp2Lm9Xv4-bad-key", false}, {"", false}};
    for (const auto& [key, starts] : cases) {
        SCOPED_TRACE(key);
        // std::filesystem::copy with only the recursive option fails on files that already exist,
        // so the previous case's copy must go first.
        std::filesystem::remove_all(dir.Path() / "assets");
        UseAssets(key);
        engine::LogCapture log;
        AppsFlyerManager::Initialize();
        EXPECT_EQ(AppsFlyerManager::Started(), starts);
        if (!key.empty()) {
            EXPECT_EQ(log.CountContaining(key), 0u);
        }
    }
}

TEST_F(SdkBridgeTest, FacebookActivatesOnLaunchAndOnEveryResume) {
    FacebookManager::Initialize();
    ASSERT_NE(FacebookManager::Behaviour(), nullptr);
    EXPECT_TRUE(FacebookSdk::IsInitialized());
    EXPECT_EQ(FacebookSdk::Activations(), 1);
    EXPECT_FALSE(FacebookManager::Behaviour()->IsInitializing());
    app->applicationPause.Invoke(true);
    // Going into the background adds nothing; only the return raises the count from 1 to 2.
    EXPECT_EQ(FacebookSdk::Activations(), 1);
    app->applicationPause.Invoke(false);
    EXPECT_EQ(FacebookSdk::Activations(), 2);
}

}  // namespace
}  // namespace corvane
