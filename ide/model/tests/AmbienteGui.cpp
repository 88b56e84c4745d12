// A widget application for the dialog tests (offscreen platform).
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class AmbienteGui : public ::testing::Environment {
public:
    void SetUp() override {
        // Qt picks its platform while QApplication is constructed, so this must come first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, which must outlive SetUp; hence the
        // statics.
        static int argc = 1;
        static char nome[] = "model_gui_tests";
        static char* argv[] = {nome, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

// GoogleTest owns and deletes the registered environment.
[[maybe_unused]] ::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new AmbienteGui);

} // namespace
