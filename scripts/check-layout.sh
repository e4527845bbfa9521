#!/usr/bin/env bash
# Fails when a source breaks the layering: nothing in src/core or
# src/features includes src/app, src/core includes no feature, and a feature
# reaches another feature only through its domain/ (its data/ and
# presentation/ are its own), and only one listed in feature_uses below;
# likewise no QML file of src/core or src/features imports the application's
# QML modules; and when a profile document's kind is written outside
# src/core/profile; and when the wall clock is made outside src/app.
# Also fails when what QML sees is untyped (a
# QVariantList or QVariantMap in a property or Q_INVOKABLE of src/features or
# src/app, outside the values listed below that truly have no type) or when
# a colour is written outside the style module (src/core/ui/style).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/src"

violations=$(
  grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"app/' core features || true
  grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"features/' core || true
  for feature_dir in features/*/; do
    feature=$(basename "$feature_dir")
    grep -rnE --include='*.h' --include='*.cpp' \
      '^\s*#\s*include\s+"features/[a-z_]+/(data|presentation)/' "$feature_dir" |
      grep -vE "\"features/$feature/" || true
  done
)
if [ -n "$violations" ]; then
  echo "Layering broken (src/core and src/features never include src/app; src/core includes"
  echo "no feature; a feature uses only another feature's domain/):"
  echo "$violations"
  exit 1
fi

# Which feature may use which other feature (its domain/), as user:used; every
# dependency points down, so none of these may ever be turned round.
feature_uses=(
  history:coaching
)
unlisted=$(
  for feature_dir in features/*/; do
    feature=$(basename "$feature_dir")
    # The features this one may include: itself and those listed for it.
    reachable=$feature
    for entry in "${feature_uses[@]}"; do
      [ "${entry%%:*}" = "$feature" ] && reachable+="|${entry#*:}"
    done
    grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"features/[a-z_]+/' \
      "$feature_dir" | grep -vE "\"features/($reachable)/" || true
  done
)
if [ -n "$unlisted" ]; then
  echo "A feature uses another that scripts/check-layout.sh does not list (feature_uses);"
  echo "point the dependency down (into src/core, or a type of the feature's own):"
  echo "$unlisted"
  exit 1
fi

# QML points down too: no QML file of src/core or src/features imports one of
# the application's QML modules (those of src/app; a page navigates through
# its PageScope, not the router), but for the uses listed here as
# path:module, which the application hands in as a typed property.
app_qml_imports_allowed=(
  features/live_assist/presentation/LiveAssistPage.qml:Tandiq.Panels
)
app_modules=$(sed -nE 's/^\s*URI (Tandiq\.[A-Za-z.]+)\s*$/\1/p' app/*/CMakeLists.txt)
upward_imports=$(
  for module in $app_modules; do
    grep -rlE --include='*.qml' "^\s*import\s+${module//./\\.}\s*$" core features |
      while IFS= read -r path; do
        allowed=false
        for entry in "${app_qml_imports_allowed[@]}"; do
          [ "$entry" = "$path:$module" ] && allowed=true
        done
        $allowed || echo "$path: import $module"
      done || true
  done
)
if [ -n "$upward_imports" ]; then
  echo "QML in src/core and src/features imports no module of src/app (a page goes"
  echo "elsewhere through its scope, PageScope.go):"
  echo "$upward_imports"
  exit 1
fi

# The profile's documents are read and written through src/core/profile alone:
# their kinds are written nowhere else (the profile feature edits them through
# the same definitions).
document_kinds=$(
  grep -rnE --include='*.h' --include='*.cpp' \
    '"(resume|notes|resume_skills|stories|experience_years)"' core features app |
    grep -v '^core/profile/' || true
)
if [ -n "$document_kinds" ]; then
  echo "A profile document's kind is written outside src/core/profile; use its definition"
  echo "there (profile_documents.h) and its reader and writer:"
  echo "$document_kinds"
  exit 1
fi

# The wall clock is made in one place, start-up's registration of the one
# Clock (src/app); everything else takes that Clock, with no default of its own.
wall_clocks=$(
  grep -rnwE --include='*.h' --include='*.cpp' 'SystemClock' core features |
    grep -v '^core/async/clock\.h:' || true
)
if [ -n "$wall_clocks" ]; then
  echo "The wall clock is made only in src/app; take the registered Clock instead:"
  echo "$wall_clocks"
  exit 1
fi

# Properties and invokables whose values truly have no type, as
# path:the declaration's text (none today).
untyped_allowed=(
)
untyped=$(
  grep -rnE --include='*.h' '(Q_PROPERTY|Q_INVOKABLE)[^;]*QVariant(List|Map)' features app |
    while IFS= read -r line; do
      allowed=false
      for entry in "${untyped_allowed[@]}"; do
        [[ "$line" == "${entry%%:*}:"*"${entry#*:}"* ]] && allowed=true
      done
      $allowed || echo "$line"
    done || true
)
if [ -n "$untyped" ]; then
  echo "QML-facing objects take and give typed values (a list model, a Q_GADGET, a Q_ENUM),"
  echo "not QVariantList/QVariantMap:"
  echo "$untyped"
  exit 1
fi

# A colour literal: "#RGB"/"#RRGGBB"/"#AARRGGBB" in a string, Qt.rgba/hsla/hsva
# (of numbers or of a theme colour), or a QRgb/QColor written in hex or numbers.
colours=$(
  grep -rnE --include='*.qml' --include='*.h' --include='*.cpp' \
    -e '"#[0-9A-Fa-f]{3,8}"' \
    -e "'#[0-9A-Fa-f]{3,8}'" \
    -e 'Qt\.(rgba|hsla|hsva|darker|lighter|tint)\(' \
    -e '(QRgb|QColor)[^;]*0x[0-9A-Fa-f]{6,8}' \
    -e 'QColor\([0-9]' -e 'qRgba?\(' \
    core features app | grep -v '^core/ui/style/' || true
)
if [ -n "$colours" ]; then
  echo "Colours come from the theme (core/ui/style: AppTheme.qml, palette.h); written here:"
  echo "$colours"
  exit 1
fi
echo "Layering: src/core and src/features checked (C++ and QML); clocks, QML-facing types and colours checked."
