/*
 * Follows mesh and material descriptions from JSON to the objects that draw them. The first tests
 * hand parsed JSON straight to the readers and compare the result or the error text, which names
 * the file and the path inside it. The fixture tests write asset files into a scratch folder and
 * load them through an Engine, checking that equal meshes are shared by pointer and that faults
 * are reported where the bad name stands. Files the engine is to read must be written before the
 * call that loads them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/DataFileContext.h"
#include "engine/render/MaterialDescription.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/RenderAssets.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ScratchDirectory.h"

namespace kv {
namespace {

using Json = nlohmann::json;

// An ofstream does not create folders, so they are made first. The stream is a temporary and
// closes at the end of its statement, so the text is on disk when this returns.
void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Looks for a part of a line, so the expected texts can leave out the file name or the end of a
// message.
bool mentions(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// Returns null both for an object without a MeshFilter and for a filter without a mesh. Two nulls
// compare equal, so the tests check for null before they compare two results.
const render::Mesh* meshOf(const SceneObject& object) {
  const MeshFilter* filter = object.getComponent<MeshFilter>();
  return filter ? filter->mesh() : nullptr;
}

// `root` must not be null; a child that is not found gives null.
const render::Mesh* meshOf(const SceneObject* root, std::string_view child) {
  const Transform* found = root->transform().find(child);
  return found ? meshOf(found->object()) : nullptr;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Material indices 0, 2 and 2 give three submeshes, as the count runs up to the highest index
// used, and the gap at 1 stays as an empty submesh. That way a submesh number can still be used as
// a material index.
TEST(MeshDescription, BuildsOneSubmeshPerMaterialIndexFromPlacedParts) {
  AssetErrors errors;
  DataFileContext context("mesh", errors);
  render::MeshData data;
  const Json json = Json::parse(R"({ "parts": [
      { "shape": "box", "size": [2, 2, 2], "position": [0, 1, 0] },
      { "shape": "cone", "radius": 0.5, "height": 1, "segments": 8, "material": 2,
        "position": [0, 2.5, 0] },
      { "shape": "lathe", "profile": [[0, 0], [1, 0], [0, 1]], "material": 2,
        "rotation": [0, 45, 0], "scale": [1, 2, 1] } ] })");
  ASSERT_TRUE(MeshDescription::build(json, context, data)) << joined(errors.lines());
  const render::Mesh mesh(std::move(data));
  ASSERT_EQ(mesh.submeshCount(), 3u);
  // A box has 6 faces of 2 triangles with 3 indices: 6 * 2 * 3 = 36.
  EXPECT_EQ(mesh.submesh(0).indexCount, 36u) << "the box";
  EXPECT_EQ(mesh.submesh(1).indexCount, 0u) << "nothing uses material 1";
  EXPECT_GT(mesh.submesh(2).indexCount, 0u);
  // The box is 2 high and centred at y = 1, so it reaches from 0 to 2.
  EXPECT_NEAR(mesh.bounds().min.y, 0.0f, 1e-5f);
  // The cone is 1 high and centred at 2.5, so it ends at 3. The lathe stays below: its profile
  // ends at 1, doubled by the scale to 2, and a turn about y does not change heights.
  EXPECT_NEAR(mesh.bounds().max.y, 3.0f, 1e-5f) << "the cone's tip";
}

// Each description has one fault, and the message must lead to it: the index of the part, then the
// key where one is to blame. In the extrude case a good box comes first, so the path has to say
// parts[1].
TEST(MeshDescription, ReportsEveryProblemWithItsPath) {
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({ "parts": [ { "shape": "pyramid" } ] })", "parts[0].shape: unknown shape \"pyramid\""},
      {R"({ "parts": [ { "shape": "box", "sise": [1, 1, 1] } ] })",
       "parts[0]: unknown key \"sise\" of a box part"},
      {R"({ "parts": [ { "shape": "box", "size": [1, -1, 1] } ] })",
       "parts[0].size: every size must be above 0"},
      {R"({ "parts": [ { "shape": "sphere", "radius": "big" } ] })",
       "parts[0].radius: expected a number"},
      {R"({ "parts": [ { "shape": "sphere", "segments": 2 } ] })",
       "parts[0].segments: must be from 3 to 256"},
      {R"({ "parts": [ { "shape": "box" }, { "shape": "extrude" } ] })",
       "parts[1]: needs a \"profile\" of at least 3 points"},
      {R"({ "parts": [ { "shape": "lathe", "profile": [[0, 0]] } ] })",
       "parts[0].profile: needs at least 2 points"},
      {R"({ "parts": [ { "shape": "box", "material": 40 } ] })",
       "parts[0].material: material index must be from 0 to 31"},
      {R"({ "parts": [ { "shape": "box", "scale": [1, 0, 1] } ] })",
       "parts[0].scale: a part scaled to nothing"},
      {R"({ "parts": [] })", "parts: expected a list of at least one part"},
      {R"({ "shape": "box" })", "(top): a mesh is {\"parts\""},
  };
  for (const auto& c : cases) {
    AssetErrors errors;
    // The faults are expected, so they are kept out of the log; errors.lines() still collects
    // them.
    errors.setLogging(false);
    // No such file is opened. The name goes into the context just to appear in front of the
    // messages.
    DataFileContext context("assets/Meshes/Bad.json", errors);
    render::MeshData data;
    EXPECT_FALSE(MeshDescription::build(Json::parse(c.json), context, data)) << c.json;
    EXPECT_TRUE(mentions(errors.lines(), std::string("assets/Meshes/Bad.json: ") + c.expected))
        << c.json << "\n"
        << joined(errors.lines());
  }
}

TEST(MaterialDescription, ReadsEachKeyOverWhatItStartsFromAndReportsWhatItCannotUse) {
  AssetErrors errors;
  errors.setLogging(false);
  DataFileContext context("material", errors);
  render::Material material;
  // Set before the read and not named in the JSON: read() must leave it as it is, which is what
  // lets a material build on a base.
  material.lit = false;
  ASSERT_TRUE(MaterialDescription::read(
      Json::parse(R"({ "color": "#ff800080", "emission": [0.5, 0.25, 0], "texture": "grid",
                       "textureScale": [4, 2], "blend": "additive", "cull": false })"),
      context, material))
      << joined(errors.lines());
  // In #ff800080 the green and alpha pairs are both hex 80, which is 128, so both channels become
  // 128 / 255, about 0.502.
  EXPECT_NEAR(material.colour.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(material.colour.a, 128.0f / 255.0f, 1e-6f);
  // The JSON gives three numbers; the alpha of an emission is then 0.
  EXPECT_EQ(material.emission, Color(0.5f, 0.25f, 0.0f, 0.0f));
  ASSERT_NE(material.texture, nullptr);
  EXPECT_EQ(material.texture->name(), "grid");
  EXPECT_EQ(material.textureScale, Vec2(4, 2));
  EXPECT_EQ(material.blend, render::BlendMode::Additive);
  EXPECT_FALSE(material.cullBackFaces);
  EXPECT_FALSE(material.lit) << "a key not named keeps its value";

  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({ "blend": "glow" })", "blend: unknown value \"glow\""},
      {R"({ "texture": "plaid" })", "texture: unknown texture generator \"plaid\""},
      {R"({ "texture": { "generator": "grid", "cells": 0 } })", "texture.cells: must be from 1"},
      {R"({ "colour": [1, 0, 0] })", "unknown key \"colour\" of a material"},
      {R"("red")", "expected a material"},
  };
  for (const auto& c : cases) {
    // The cases share one collector. Without clearing it, a message from an earlier case could
    // satisfy a later check.
    errors.clear();
    render::Material ignored;
    EXPECT_FALSE(MaterialDescription::read(Json::parse(c.json), context, ignored)) << c.json;
    EXPECT_TRUE(mentions(errors.lines(), c.expected)) << c.json << "\n" << joined(errors.lines());
  }
}

class RenderAssetFilesTest : public testing::Test {
 protected:
  RenderAssetFilesTest() {
    // Hull and Steel are the good files: other tests refer to them by name, and validation must
    // find nothing to say about them.
    write(assets_ / "Meshes/Hull.json", R"({ "parts": [ { "shape": "capsule" } ] })");
    write(assets_ / "Materials/Steel.json",
          R"({ "color": [0.5, 0.5, 0.6], "texture": "checker" })");
    engine_ = std::make_unique<Engine>(test::headlessOptions(assets_.path()));
  }

  // Declared before the engine, so it is destroyed after it: the folder outlives the Engine that
  // reads from it.
  test::ScratchDirectory assets_;
  std::unique_ptr<Engine> engine_;
};

// Sharing is checked by comparing pointers, as equal contents alone would not prove it. It must
// hold for a mesh file named in two templates and for an inline description whose keys stand in
// another order, as well as for copies and for meshes set by name.
TEST_F(RenderAssetFilesTest, EqualDescriptionsAndFileNamesShareOneMesh) {
  write(assets_ / "Ships/A.json", R"({ "components": [
      { "type": "MeshFilter", "mesh": "Hull" } ],
      "children": [ { "name": "Fin", "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "shape": "wedge", "size": [1, 2, 3] } ] } }
      ] } ] })");
  write(assets_ / "Ships/B.json", R"({ "components": [
      { "type": "MeshFilter", "mesh": "Hull" } ],
      "children": [ { "name": "Fin", "components": [
        { "type": "MeshFilter", "mesh": { "parts": [ { "size": [1, 2, 3], "shape": "wedge" } ] } }
      ] } ] })");
  SceneObject* a = engine_->resources().loadTemplate("Ships/A");
  SceneObject* b = engine_->resources().loadTemplate("Ships/B");
  ASSERT_TRUE(a && b) << joined(engine_->resources().errors().lines());
  const render::Mesh* hull = meshOf(*a);
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull, meshOf(*b));
  const render::Mesh* finA = meshOf(a, "Fin");
  const render::Mesh* finB = meshOf(b, "Fin");
  ASSERT_NE(finA, nullptr);
  EXPECT_EQ(finA, finB) << "the same description written in another key order";
  // Guards against the opposite mistake, where different descriptions end up as the same mesh.
  EXPECT_NE(finA, hull);

  SceneObject* copy = engine_->world().instantiate(*a);
  EXPECT_EQ(meshOf(*copy), hull) << "copies share it too";

  MeshFilter* runtime = copy->addComponent<MeshFilter>();
  runtime->setMesh("Hull");
  EXPECT_EQ(runtime->mesh(), hull) << "and so does a mesh set by name at run time";
}

// A bad reference does not stop the template from loading. The missing mesh is reported twice,
// once with the path that was searched and once with the component that named it. Steel loads at
// index 0, so the complaint about Rust must say materials[1].
TEST_F(RenderAssetFilesTest, MissingAndBrokenFilesAreReportedWhereTheyAreNamed) {
  write(assets_ / "Props/Broken.json", R"({ "components": [
      { "type": "MeshFilter", "mesh": "Nowhere" },
      { "type": "MeshRenderer", "materials": [ "Steel", "Rust" ] } ] })");
  EXPECT_NE(engine_->resources().loadTemplate("Props/Broken"), nullptr);
  const auto& lines = engine_->resources().errors().lines();
  EXPECT_TRUE(mentions(lines, "no mesh \"Nowhere\" (looked for assets/Meshes/Nowhere.json)"))
      << joined(lines);
  EXPECT_TRUE(mentions(lines,
                       "assets/Props/Broken.json: components[0].mesh: mesh \"Nowhere\" "
                       "could not be loaded"))
      << joined(lines);
  EXPECT_TRUE(mentions(lines,
                       "assets/Props/Broken.json: components[1].materials[1]: material "
                       "\"Rust\" could not be loaded"))
      << joined(lines);
}

// No template refers to these files, so validateAll() has to go through the folders itself. The
// four faults are of different kinds: a value out of range, text that is not complete JSON, a
// material that leads back to itself and an unknown word.
TEST_F(RenderAssetFilesTest, ValidationChecksEveryMeshAndMaterialFile) {
  write(assets_ / "Meshes/Bent.json", R"({ "parts": [ { "shape": "torus", "minorRadius": 0 } ] })");
  write(assets_ / "Meshes/Torn.json", R"({ "parts": [ )");
  // Following the bases of this material would not end, so the loop itself has to be noticed and
  // reported.
  write(assets_ / "Materials/Loop.json", R"({ "base": "Loop" })");
  write(assets_ / "Materials/Odd.json", R"({ "blend": "screen" })");
  const std::vector<std::string> problems = engine_->resources().validateAll();
  EXPECT_TRUE(mentions(problems, "assets/Meshes/Bent.json: parts[0].minorRadius: must be above 0"))
      << joined(problems);
  EXPECT_TRUE(mentions(problems, "assets/Meshes/Torn.json: malformed JSON")) << joined(problems);
  EXPECT_TRUE(mentions(problems, "assets/Materials/Loop.json: material is its own base"))
      << joined(problems);
  EXPECT_TRUE(mentions(problems, "assets/Materials/Odd.json: blend: unknown value \"screen\""))
      << joined(problems);
  // Valid files must not be named at all, or a validator that complains about everything would
  // pass too.
  EXPECT_FALSE(mentions(problems, "Hull.json")) << joined(problems);
  EXPECT_FALSE(mentions(problems, "Steel.json")) << joined(problems);
}

}  // namespace
}  // namespace kv
