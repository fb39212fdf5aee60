# Sourced by the build scripts: the CMake options of our own builds. Warnings are errors
# here (never in a packager's build), and ccache is used when it is installed.
qm_cmake_options=(-G Ninja -DQM_WERROR=ON)
if command -v ccache >/dev/null; then
  qm_cmake_options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A test that hangs (a dialog that never appears) fails after this many seconds.
qm_test_timeout=${QM_TEST_TIMEOUT:-300}
# A cached object serves every clone of the repository, wherever it lies: paths inside it
# are hashed relative to it, and the working folder is not hashed (cached objects then
# name the folder of the clone that first built them in their debug information).
CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export CCACHE_BASEDIR
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
