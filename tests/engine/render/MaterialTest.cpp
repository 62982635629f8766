/*
 * Checks how a material stores its named properties and how renderers share or copy materials. A
 * property that was not set reads as the fallback passed by the caller. Renderers start on a
 * shared material, and GetMaterial gives a renderer its own copy, whereas ActiveMaterial just
 * reports the one in use. Code that changes a colour through GetMaterial therefore affects one
 * renderer, and code that changes the shared material reaches those without a copy.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

TEST(MaterialTest, PropertiesAreSetAndReadByName) {
    Material material("Lit");
    EXPECT_FALSE(material.HasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness", 0.25f), 0.25f);
    material.SetFloat("_Glossiness", 0.8f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Glossiness"), 0.8f);

    material.SetColor("_EmissionColor", Colors::Red);
    EXPECT_EQ(material.GetColor("_EmissionColor"), Colors::Red);
    EXPECT_EQ(material.GetColor("_Missing", Colors::Blue), Colors::Blue);

    auto texture = Texture::Solid(Colors::Green);
    material.SetTexture("_MainTex", texture);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture);
    // A texture that was not set reads as null, so callers have to check before using it.
    EXPECT_EQ(material.GetTexture("_Other"), nullptr);
}

TEST(MaterialTest, ColorAndBaseColorAreOneMainColour) {
    Material material;
    // Both names reach one value, whichever was written last. HasProperty answers for either name
    // as well.
    material.SetColor("_BaseColor", Colors::Yellow);
    EXPECT_EQ(material.GetColor("_Color"), Colors::Yellow);
    EXPECT_EQ(material.MainColor(), Colors::Yellow);
    material.SetColor("_Color", Colors::Blue);
    EXPECT_EQ(material.GetColor("_BaseColor"), Colors::Blue);
    EXPECT_TRUE(material.HasProperty("_BaseColor"));
}

TEST(MaterialTest, RenderingModeDecidesTransparency) {
    Material material;
    EXPECT_FALSE(material.IsTransparent());
    material.SetInt("_RenderingMode", 1);
    EXPECT_TRUE(material.IsTransparent());
    // SetInt and SetFloat write the same property, so a float 0 undoes the integer 1 and the
    // material is opaque again.
    material.SetFloat("_RenderingMode", 0.0f);
    EXPECT_EQ(material.Mode(), RenderingMode::Opaque);
}

TEST(MaterialTest, UnknownShaderIsLoggedAndIgnored) {
    // The capture has to come first, because the constructor itself logs the unknown name before
    // falling back to Lit.
    LogCapture log;
    Material material("Glitter");
    EXPECT_EQ(material.ShaderName(), "Lit");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(MaterialTest, RendererCopiesTheSharedMaterialOnFirstUse) {
    World world;
    auto shared = std::make_shared<Material>("Lit");
    shared->SetColor("_Color", Colors::White);
    auto mesh = Mesh::Box();
    MeshRenderer& a = world.CreateObject("A").AddComponent<MeshRenderer>(mesh, shared);
    MeshRenderer& b = world.CreateObject("B").AddComponent<MeshRenderer>(mesh, shared);

    EXPECT_FALSE(a.HasOwnMaterial());
    // Reading through ActiveMaterial must not make a copy; the first GetMaterial call below does.
    EXPECT_EQ(a.ActiveMaterial(), shared.get());
    a.GetMaterial().SetColor("_Color", Colors::Red);
    EXPECT_TRUE(a.HasOwnMaterial());
    EXPECT_NE(a.ActiveMaterial(), shared.get());
    EXPECT_NE(a.ActiveMaterial()->Id(), shared->Id());
    EXPECT_EQ(a.ActiveMaterial()->MainColor(), Colors::Red);
    EXPECT_EQ(shared->MainColor(), Colors::White);
    EXPECT_EQ(b.ActiveMaterial(), shared.get());

    // Changes to the shared material reach renderers without a copy only.
    shared->SetFloat("_Glossiness", 0.5f);
    EXPECT_FLOAT_EQ(b.ActiveMaterial()->GetFloat("_Glossiness"), 0.5f);
    // The fallback of -1 shows that the property is absent from the copy: it was taken before
    // _Glossiness was set on the shared material.
    EXPECT_FLOAT_EQ(a.ActiveMaterial()->GetFloat("_Glossiness", -1.0f), -1.0f);

    // A new shared material replaces the copy.
    auto other = std::make_shared<Material>("Unlit");
    a.SetSharedMaterial(other);
    EXPECT_EQ(a.ActiveMaterial(), other.get());
}

TEST(MaterialTest, InstantiatedRendererGetsItsOwnCopy) {
    World world;
    auto shared = std::make_shared<Material>("Lit");
    SceneObject& original = world.CreateObject("Original");
    MeshRenderer& renderer = original.AddComponent<MeshRenderer>(Mesh::Box(), shared);
    renderer.GetMaterial().SetColor("_Color", Colors::Red);

    SceneObject* copy = world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    MeshRenderer* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->ActiveMaterial()->MainColor(), Colors::Red);
    // The copy starts with the original's red but has its own material, so turning it green leaves
    // the original red. Both still refer to the same shared material.
    copied->GetMaterial().SetColor("_Color", Colors::Green);
    EXPECT_EQ(renderer.ActiveMaterial()->MainColor(), Colors::Red);
    EXPECT_EQ(copied->SharedMaterial(), shared);
}

}  // namespace
