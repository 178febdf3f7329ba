// The thumbnail loader against a simulated device, the left pane played by a plain event
// handler: which pictures get a thumbnail and which are not even copied, the exact size
// of a thumbnail, hand-offs of two generations on one condition, the end of a loader when
// the frame closes, and a device choice during a slow copy.
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "data/app_data.h"
#include "data/ids.h"
#include "data/load_picture_info.h"
#include "device/device.h"
#include "sandbox.h"
#include "sim_device_builder.h"
#include "thread/hand_off.h"
#include "thread/picture_loader.h"
#include "util/rk_app_path.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Sandbox = trovel::test::Sandbox;

// A 400 by 300 picture, red on its left half and blue on its right half.
std::string RedBlue(wxBitmapType type) {
    wxImage image(400, 300);
    image.SetRGB(wxRect(0, 0, 200, 300), 255, 0, 0);
    image.SetRGB(wxRect(200, 0, 200, 300), 0, 0, 255);
    image.SetOption(wxIMAGE_OPTION_QUALITY, 95);
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        std::this_thread::sleep_for(200us);
    }
    return true;
}

int LiveWorkers() {
    wxMutexLocker lock(AppData::detecting_device_lock_);
    return AppData::live_workers_;
}

int Generation() {
    wxMutexLocker lock(AppData::load_camera_roll_picture_count_lock_);
    return AppData::load_camera_roll_picture_count_;
}

// Whatever reaches the log; the loader must add nothing to it.
class RecordingLog : public wxLog {
public:
    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
        messages.push_back(message);
    }
};

// The left pane's side of the camera-roll hand-offs, scripted by the test.
class FakePane : public wxEvtHandler {
public:
    struct Thumbnail {
        int generation;
        int index;
        std::string path;
        bool ok;
        wxImage image;
    };

    FakePane() { Bind(wxEVT_THREAD, &FakePane::OnThread, this); }

    /// The pictures handed out in turn; then every item is handled.
    std::deque<std::string> paths;
    /// Called with each path before it is handed out.
    std::function<void(const std::string&)> before_answer;
    /// Requests kept unanswered, for the test to answer later.
    bool hold = false;
    std::vector<std::unique_ptr<wxThreadEvent>> held;
    std::vector<Thumbnail> thumbnails;
    int events = 0;

    void Answer(const wxThreadEvent& event) {
        const PictureLoader::Kind& kind = PictureLoader::CameraRoll();
        HandOffReply reply(kind.begin_lock, kind.begin_cond, event);
        auto* info = reply.Payload<LoadPictureInfo>();
        if (info == nullptr) return;
        if (paths.empty()) {
            info->all_loaded = true;
            return;
        }
        if (before_answer) before_answer(paths.front());
        info->index = next_index_++;
        info->path = wxString::FromUTF8(paths.front());
        paths.pop_front();
    }

private:
    void OnThread(wxThreadEvent& event) {
        ++events;
        if (event.GetId() == ids::kNextCameraRollPicture) {
            if (hold)
                held.emplace_back(static_cast<wxThreadEvent*>(event.Clone()));
            else
                Answer(event);
        } else if (event.GetId() == ids::kCameraRollThumbnail) {
            const PictureLoader::Kind& kind = PictureLoader::CameraRoll();
            HandOffReply reply(kind.end_lock, kind.end_cond, event);
            if (auto* info = reply.Payload<LoadPictureInfo>())
                // A copy of its own: the worker's image goes with the worker's record.
                thumbnails.push_back({info->generation, info->index,
                                      std::string(info->path.utf8_str()), info->loaded_ok,
                                      info->thumbnail.IsOk() ? info->thumbnail.Copy() : wxImage()});
        }
    }

    int next_index_ = 0;
};

// A loader run on a thread of the test's own, so that its end can be joined.
class Loader {
public:
    Loader(wxEvtHandler* pane, wxEvtHandler* close_target)
        : loader_(PictureLoader::CameraRoll(), pane, close_target) {
        loader_.generation = Generation();
        EXPECT_TRUE(AppData::RkBeginWorker());
        thread_ = std::thread([this] {
            loader_.Entry();
            done_ = true;
        });
    }
    // A test that failed half way leaves the loader waiting for its pane: end the wait.
    ~Loader() {
        if (!done_) HandOff::BeginShutdown();
        thread_.join();
    }

    bool done() const { return done_; }
    int generation() const { return loader_.generation; }

private:
    PictureLoader loader_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

class PictureLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_.IsOk());
        wxInitAllImageHandlers();
        {
            wxMutexLocker lock(AppData::detecting_device_lock_);
            AppData::detecting_device = 0;
            AppData::live_workers_ = 0;
        }
        root_ = std::make_unique<simdev::Root>(Sandbox::Current().DeviceRoot());
        camera_ = std::make_unique<simdev::Device>(
            root_->AddDevice("cam", simdev::TypicalInfo("Cam", "iPhone")));
        // The per-device work folder, as a detection leaves it.
        work_ = fs::path(std::string(RkAppPath::GetTemporaryDir().utf8_str())) / "cam";
        fs::create_directories(work_ / "database");
        Device* device = AppData::device_service_.CreateDevice("cam");
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->Init((work_ / "database").c_str()), 0);
        CurrentDeviceList& list = AppData::current_device_list_;
        list.devices[0].device = device;
        list.devices[0].device_id = "cam";
        list.devices[0].connected = true;
        list.count = 1;
        list.selected = 0;
        previous_log_ = wxLog::SetActiveTarget(&log_);
    }

    void TearDown() override {
        wxLog::SetActiveTarget(previous_log_);
        CurrentDeviceList& list = AppData::current_device_list_;
        AppData::device_service_.FreeDevice(list.devices[0].device);
        list.devices[0] = DeviceContext();
        list.count = 0;
        HandOff::ResetForTesting();
    }

    // Runs one loader until it ends, answering its requests with `paths`.
    void Run(FakePane& pane, std::vector<std::string> paths) {
        pane.paths.assign(paths.begin(), paths.end());
        Loader loader(&pane, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return loader.done(); }, 20s));
    }

    // What the loader left in its copy folder.
    std::vector<std::string> CopyFolder() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(work_ / "camera-roll", ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }

    wxInitializer init_;
    std::unique_ptr<simdev::Root> root_;
    std::unique_ptr<simdev::Device> camera_;
    fs::path work_;
    RecordingLog log_;
    wxLog* previous_log_ = nullptr;
};

}  // namespace

TEST_F(PictureLoaderTest, OnlyPicturesThatDecodeGetAThumbnailAndNoCopyIsLeft) {
    const std::string jpeg = RedBlue(wxBITMAP_TYPE_JPEG);
    const std::string png = RedBlue(wxBITMAP_TYPE_PNG);
    // Every chunk takes its time, so a copy of the video would take seconds; and one
    // picture's copy stops half way, as if the device were unplugged.
    const simdev::Controls slow{.chunk_bytes = 4096, .chunk_delay_ms = 5};
    simdev::Controls unplugged = slow;
    unplugged.fail_after_bytes = 60000;
    camera_->WriteControls(slow);
    struct Case {
        std::string path;
        std::string bytes;  // the device file; none when empty and `file` is false
        bool file;
        bool thumbnail;
    };
    const std::vector<Case> cases = {
        {"DCIM\\100APPLE\\IMG_0001.JPG", jpeg, true, true},
        {"/DCIM/b.png", png, true, true},
        {"/DCIM/Zürich.jpg", jpeg, true, true},
        {"/DCIM/a:b?*.jpg", jpeg, true, true},
        {"/DCIM/c.jpeg", jpeg, true, false},  // not a name the loader decodes
        {"/DCIM/clip.MOV", std::string(5 << 20, 'v'), true, false},
        {"/DCIM/empty.jpg", "", true, false},
        {"/DCIM/truncated.jpg", jpeg.substr(0, 120), true, false},
        {"/DCIM/text.png", "no picture at all", true, false},
        {"/DCIM/unplugged.jpg", jpeg + std::string(100000, '\0'), true, false},
        {"/DCIM/missing.jpg", "", false, false},
        {"", "", false, false},
        {"/DCIM/..", "", false, false},
        {"/DCIM/.", "", false, false},
    };
    for (const Case& c : cases)
        if (c.file) camera_->AddMedia(c.path, c.bytes);
    std::vector<std::string> paths;
    for (const Case& c : cases) paths.push_back(c.path);

    FakePane pane;
    pane.before_answer = [&](const std::string& path) {
        camera_->WriteControls(path == "/DCIM/unplugged.jpg" ? unplugged : slow);
    };
    const auto start = std::chrono::steady_clock::now();
    Run(pane, paths);
    // Far less than copying the video alone (1280 chunks of 5 ms) would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

    ASSERT_EQ(pane.thumbnails.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const FakePane::Thumbnail& t = pane.thumbnails[i];
        EXPECT_EQ(t.index, static_cast<int>(i));
        EXPECT_EQ(t.path, cases[i].path);
        EXPECT_EQ(t.generation, Generation());
        EXPECT_EQ(t.ok, cases[i].thumbnail);
        EXPECT_EQ(t.image.IsOk(), cases[i].thumbnail);
        if (t.image.IsOk()) {
            EXPECT_EQ(t.image.GetSize(), wxSize(100, 100));
        }
    }
    EXPECT_EQ(CopyFolder(), std::vector<std::string>{});
    wxLog::FlushActive();
    EXPECT_EQ(log_.messages, std::vector<wxString>{});
    EXPECT_EQ(LiveWorkers(), 0);
}

TEST_F(PictureLoaderTest, AHalfRedHalfBluePictureGivesA100By100ThumbnailRedLeftBlueRight) {
    camera_->AddMedia("/DCIM/split.png", RedBlue(wxBITMAP_TYPE_PNG));
    camera_->AddMedia("/DCIM/split.jpg", RedBlue(wxBITMAP_TYPE_JPEG));
    FakePane pane;
    Run(pane, {"/DCIM/split.png", "/DCIM/split.jpg"});
    ASSERT_EQ(pane.thumbnails.size(), 2u);
    for (const FakePane::Thumbnail& t : pane.thumbnails) {
        SCOPED_TRACE(t.path);
        ASSERT_TRUE(t.ok);
        ASSERT_EQ(t.image.GetSize(), wxSize(100, 100));  // stretched, not letter-boxed
        const bool exact = t.path.ends_with(".png");
        // The JPEG's colours bleed a little across the edge in the middle.
        const int margin = exact ? 0 : 6;
        const int tolerance = exact ? 0 : 40;
        for (int y = 0; y < 100; y += 3) {
            for (int x = 0; x < 100; ++x) {
                if (x >= 50 - margin && x < 50 + margin) continue;
                const bool left = x < 50;
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_NEAR(t.image.GetRed(x, y), left ? 255 : 0, tolerance);
                EXPECT_NEAR(t.image.GetGreen(x, y), 0, tolerance);
                EXPECT_NEAR(t.image.GetBlue(x, y), left ? 0 : 255, tolerance);
                if (testing::Test::HasFailure()) return;
            }
        }
    }
}

// Two loaders of one kind wait on one condition: each goes on only with its own answer.
TEST_F(PictureLoaderTest, AnOldAndANewGenerationWaitingAtOnceEachGoOnOnlyWithTheirOwnAnswer) {
    camera_->AddMedia("/DCIM/new.jpg", RedBlue(wxBITMAP_TYPE_JPEG));
    camera_->AddMedia("/DCIM/old.jpg", RedBlue(wxBITMAP_TYPE_JPEG));
    FakePane pane;
    pane.hold = true;
    auto old_loader = std::make_unique<Loader>(&pane, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pane.held.size() == 1; }));
    AppData::RkNextPictureGenerations();  // another device chosen
    auto new_loader = std::make_unique<Loader>(&pane, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pane.held.size() == 2; }));
    ASSERT_EQ(old_loader->generation() + 1, new_loader->generation());

    // The new loader's answer wakes both; only the new one goes on.
    pane.paths = {"/DCIM/new.jpg"};
    pane.Answer(*pane.held[1]);
    ASSERT_TRUE(PumpUntil([&] { return pane.thumbnails.size() == 1 && pane.held.size() == 3; }));
    EXPECT_EQ(pane.thumbnails[0].generation, new_loader->generation());
    EXPECT_TRUE(pane.thumbnails[0].ok);
    EXPECT_FALSE(old_loader->done());

    // Even a picture handed to the old loader is not loaded: its generation is over.
    pane.paths = {"/DCIM/old.jpg"};
    pane.Answer(*pane.held[0]);
    ASSERT_TRUE(PumpUntil([&] { return old_loader->done(); }));
    EXPECT_EQ(pane.thumbnails.size(), 1u);
    old_loader.reset();

    pane.Answer(*pane.held[2]);  // nothing left: every item is handled
    ASSERT_TRUE(PumpUntil([&] { return new_loader->done(); }));
    new_loader.reset();
    EXPECT_EQ(pane.thumbnails.size(), 1u);
    EXPECT_EQ(LiveWorkers(), 0);
}

// Closing the frame while a request waits: the loader ends within a bound, the frame
// hears that the last worker has gone, and nothing is queued to the pane afterwards;
// whether the pane still answers (a deferred close) or not (the program is ending).
TEST_F(PictureLoaderTest, ALoaderWaitingForThePaneEndsWhenTheFrameCloses) {
    for (const bool pane_answers : {true, false}) {
        SCOPED_TRACE(pane_answers ? "deferred close" : "shutdown");
        HandOff::ResetForTesting();
        {
            wxMutexLocker lock(AppData::detecting_device_lock_);
            AppData::detecting_device = 0;
        }
        FakePane pane;
        pane.hold = true;
        wxEvtHandler frame;
        int close_events = 0;
        frame.Bind(wxEVT_THREAD, [&](wxThreadEvent& event) {
            if (event.GetId() == ids::kSafeClose) ++close_events;
        });
        auto loader = std::make_unique<Loader>(&pane, &frame);
        ASSERT_TRUE(PumpUntil([&] { return pane.held.size() == 1; }));

        // What closing the frame does first.
        AppData::RkNextPictureGenerations();
        EXPECT_FALSE(AppData::RkRequestClose());  // deferred: a worker is alive
        const auto start = std::chrono::steady_clock::now();
        if (pane_answers)
            pane.Answer(*pane.held[0]);
        else
            HandOff::BeginShutdown();
        ASSERT_TRUE(PumpUntil([&] { return loader->done(); }, 2s));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
        loader.reset();
        ASSERT_TRUE(PumpUntil([&] { return close_events == 1; }, 2s));

        const int events = pane.events;
        PumpUntil([] { return false; }, 200ms);
        EXPECT_EQ(pane.events, events);
        EXPECT_EQ(pane.thumbnails.size(), 0u);
        EXPECT_EQ(LiveWorkers(), 0);
    }
}

// A device choice during a slow copy does not wait for the copy: it stops within one
// chunk, no thumbnail comes of it, and nothing of it is left.
TEST_F(PictureLoaderTest, ADeviceChoiceDuringASlowCopyWaitsForOneChunkAtMost) {
    constexpr auto kChunkDelay = 150ms;
    camera_->WriteControls({.chunk_bytes = 1024, .chunk_delay_ms = kChunkDelay.count()});
    // 200 chunks: half a minute if it ran to its end.
    camera_->AddMedia("/DCIM/big.jpg", RedBlue(wxBITMAP_TYPE_JPEG) + std::string(200 * 1024, '\0'));
    FakePane pane;
    pane.paths = {"/DCIM/big.jpg"};
    auto loader = std::make_unique<Loader>(&pane, nullptr);
    // Answered, and a little later well into the copy (its file has no name yet).
    ASSERT_TRUE(PumpUntil([&] { return pane.paths.empty(); }));
    PumpUntil([] { return false; }, kChunkDelay * 2);

    // What the left pane does when a device is chosen.
    const auto start = std::chrono::steady_clock::now();
    AppData::RkNextPictureGenerations();
    {
        wxMutexLocker devices(AppData::current_device_list_lock_);
        AppData::current_device_list_.selected = 0;
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, kChunkDelay * 2);

    ASSERT_TRUE(PumpUntil([&] { return loader->done(); }, 5s));
    loader.reset();
    ASSERT_LE(pane.thumbnails.size(), 1u);
    if (!pane.thumbnails.empty()) {
        EXPECT_FALSE(pane.thumbnails[0].ok);
    }
    EXPECT_EQ(CopyFolder(), std::vector<std::string>{});
}
