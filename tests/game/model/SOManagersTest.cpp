#include <gtest/gtest.h>

#include "game/model/ElementManager.h"
#include "game/model/SOManagers.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

TEST(SOManagersTest, TheSceneInstanceIsFoundAndGoesWithItsObject)
{
    Zelmor::Engine::EngineHarness engine;
    EXPECT_EQ(SOManagers::Instance(), nullptr);

    ElementManager elements;
    Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("Managers");
    SOManagers* managers = object->AddComponent<SOManagers>();
    managers->m_elementManager = &elements;
    Zelmor::Engine::SceneObject* second = Zelmor::Engine::SceneObject::Create("Second");
    SOManagers* duplicate = second->AddComponent<SOManagers>();
    EXPECT_EQ(SOManagers::Instance(), managers) << "the first found is used";
    EXPECT_EQ(SOManagers::Instance()->ElementManager(), &elements);

    Zelmor::Engine::Destroy(object);
    engine.Step();
    EXPECT_EQ(SOManagers::Instance(), duplicate);
    Zelmor::Engine::DestroyImmediate(second);
    EXPECT_EQ(SOManagers::Instance(), nullptr);
}

TEST(SOManagersTest, AFreeStandingInstanceServesTestsAndTools)
{
    EXPECT_EQ(SOManagers::Instance(), nullptr);
    {
        SOManagers managers;
        EXPECT_EQ(SOManagers::Instance(), &managers);
    }
    EXPECT_EQ(SOManagers::Instance(), nullptr);
}

}  // namespace
}  // namespace Tarvo
