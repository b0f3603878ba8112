// Renders each skin's shop preview: the racer model in the skin, three-quarter front, on
// a transparent background, written next to the skin's asset as "<skin> Preview.png".
//
//   xvfb-run -a build/bin/velmora-skinart [--assets DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Component.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowedRun.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "velmora/game/GameIdentity.h"
#include "velmora/prefabs/RacerModel.h"
#include "velmora/skins/SkinsManager.h"

namespace {

namespace fs = std::filesystem;
using velmora::RacerModel;
using velmora::SkinData;

// Must stay a whole multiple of kPreview, because Preview divides the two as integers to get its
// block size: 256 / 128 = 2.
constexpr int kShot = 256;     // rendered
constexpr int kPreview = 128;  // written
// Each skin holds the model for one step and is shot in the middle of it, so a frame landing
// slightly early or late still shows the right skin.
constexpr float kStep = 0.1f;  // seconds per skin
// Magenta, as the test in Preview expects: red and blue near full, green near zero. Changing it
// means changing that test too.
const engine::Color kKey{1.0f, 0.0f, 1.0f, 1.0f};

// Dresses the model in skin floor(time / step), one after another.
class Dresser : public engine::Component {
  public:
    // Borrowed from main and read without a null check, so it must be set before the first frame
    // and outlive the run.
    const std::vector<SkinData>* skins = nullptr;
    // Indexed by SkinType, as returned by RacerModel::Build.
    std::vector<RacerModel::Variant> variants;
    engine::Node* model = nullptr;

    // Time past the last slot stays on the last skin. With an empty catalogue the index is -1,
    // which equals the initial shown, so nothing is dereferenced.
    void Update() override {
        const int i = std::min(static_cast<int>(engine::Time::TimeSinceStart() / kStep),
                               static_cast<int>(skins->size()) - 1);
        if (i == shown)
            return;
        shown = i;
        const SkinData& s = (*skins)[static_cast<std::size_t>(i)];
        RacerModel::ShowVariant(*model, s.UnitSkinData().SkinType);
        for (auto* r : variants[static_cast<std::size_t>(s.UnitSkinData().SkinType)].renderers) {
            // Texture and colour are both set on each change, so nothing from the previous skin of
            // the same type carries over.
            r->GetMaterial().mainTexture = s.SkinTexture();
            r->GetMaterial().color = engine::Color(1.0f);
        }
    }

  private:
    // Matches no real index, so the first Update dresses the model even for skin 0.
    int shown = -1;
};

// The key colour becomes transparent; 2 × 2 blocks average into one pixel.
std::vector<std::uint8_t> Preview(const unsigned char* rgb, int w, int h) {
    const int f = w / kPreview;
    // Starts out fully transparent; a block made only of key pixels is never written and stays so.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kPreview * kPreview * 4), 0);
    for (int y = 0; y < kPreview; ++y)
        for (int x = 0; x < kPreview; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx) {
                    // Four bytes per pixel, despite the name rgb. For x = 5, y = 3, dx = 0, dy = 1
                    // at width 256 this is row 7, column 10: byte (7 * 256 + 10) * 4 = 7208.
                    const unsigned char* p =
                        rgb + (static_cast<std::size_t>((y * f + dy) * w + x * f + dx)) * 4;
                    // Key pixels are left out of the colour sums as well as the coverage, so they
                    // don't pull the outline towards magenta.
                    const bool key = p[0] > 240 && p[1] < 16 && p[2] > 240;
                    if (key)
                        continue;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    a += 1.0f;
                }
            std::uint8_t* o = &out[static_cast<std::size_t>((y * kPreview + x) * 4)];
            // Colour is averaged over the kept pixels only, while alpha is their share of the
            // block: 3 of 4 kept gives 191. The check also avoids dividing by zero.
            if (a > 0.0f) {
                o[0] = static_cast<std::uint8_t>(r / a);
                o[1] = static_cast<std::uint8_t>(g / a);
                o[2] = static_cast<std::uint8_t>(b / a);
                o[3] = static_cast<std::uint8_t>(255.0f * a / static_cast<float>(f * f));
            }
        }
    (void)h;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    velmora::InstallGameIdentity();
    fs::path assets = engine::Resources::DefaultAssetsDir();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--assets")
            assets = argv[i + 1];
    try {
        engine::AppConfig config;
        config.headless = false;
        config.assetsDir = assets;
        engine::App app(config);
        const std::vector<SkinData> skins = velmora::SkinsManager::LoadCatalogue();

        auto& rs = engine::RenderSettings::Get();
        rs.fog = false;
        rs.skyTop = rs.skyHorizon = rs.skyBottom = kKey;
        rs.ambient = engine::Color(0.55f, 0.55f, 0.6f, 1.0f);

        engine::Node* cam = engine::CreateNode("Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0.0f, 1.0f, -3.1f});
        cam->SetLocalEulerAngles({3.0f, 0.0f, 0.0f});
        cam->AddComponent<engine::Camera>()->SetFieldOfView(38.0f);
        engine::Node* sun = engine::CreateNode("Sun");
        sun->SetLocalEulerAngles({40.0f, 25.0f, 0.0f});
        sun->AddComponent<engine::DirectionalLight>()->intensity = 1.0f;

        // Turned to face the camera, a little to one side.
        engine::Node* racer = engine::CreateNode("Racer");
        racer->SetLocalEulerAngles({0.0f, 155.0f, 0.0f});
        engine::Node* model = racer->CreateChild("Model");
        auto* dresser = racer->AddComponent<Dresser>();
        dresser->skins = &skins;
        dresser->model = model;
        dresser->variants = RacerModel::Build(*model, RacerModel::PlayerPalette());

        const fs::path shots = fs::temp_directory_path() / "velmora-skinart";
        fs::remove_all(shots);
        fs::create_directories(shots);
        engine::WindowedRunOptions run;
        run.window.width = kShot;
        run.window.height = kShot;
        run.window.resizable = false;
        run.window.hidden = true;
        run.screenshotPath = (shots / "shot.png").string();
        for (std::size_t i = 0; i < skins.size(); ++i)
            run.screenshotAt.push_back((static_cast<double>(i) + 0.5) * kStep);
        if (engine::RunWindowed(app, run) != 0)
            return 1;

        // The shots in time order are the skins in identifier order.
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(shots))
            files.push_back(e.path());
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return std::stod(a.stem().string().substr(5)) < std::stod(b.stem().string().substr(5));
        });
        if (files.size() != skins.size()) {
            std::cerr << "velmora-skinart: " << files.size() << " shots for " << skins.size()
                      << " skins\n";
            return 1;
        }
        for (std::size_t i = 0; i < skins.size(); ++i) {
            const auto shot = engine::Texture::Load(files[i].string());
            if (!shot || shot->Width() != kShot || shot->Height() != kShot ||
                shot->Channels() != 4) {
                std::cerr << "velmora-skinart: cannot read " << files[i] << "\n";
                return 1;
            }
            // The texture keeps rows bottom to top; the preview wants them top to bottom.
            const int w = shot->Width(), h = shot->Height();
            std::vector<unsigned char> rgb(shot->Pixels().size());
            const std::size_t row = static_cast<std::size_t>(w) * 4;
            for (int y = 0; y < h; ++y)
                std::copy_n(shot->Pixels().begin() + static_cast<std::ptrdiff_t>(y * row), row,
                            rgb.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
            const auto pixels = Preview(rgb.data(), w, h);
            const fs::path out =
                skins[i].File().parent_path() / (skins[i].SkinName() + " Preview.png");
            std::string error;
            if (!engine::WritePng(out.string(), pixels, kPreview, kPreview, &error)) {
                std::cerr << "velmora-skinart: " << out << ": " << error << "\n";
                return 1;
            }
            std::cout << "wrote " << out.string() << "\n";
        }
        fs::remove_all(shots);
    } catch (const std::exception& e) {
        std::cerr << "velmora-skinart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
