// The headers most of the tree includes, compiled once for every target (DRAVIK_PCH).
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Targets that do not link Qt get its declarations too; they must not reference its version symbol.
#define QT_NO_VERSION_TAGGING
// Class by class, not the modules' umbrella headers: those bring the application classes, and with
// them the window system's names (Display...) into every unit.
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QRegularExpression>
#include <QLibrary>
#include <QtGlobal>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QCheckBox>
#include <QRadioButton>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QTreeWidget>
#include <QTreeView>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialogButtonBox>
#include <QMenu>
