# Sourced by the build scripts: the CMake options of our own builds. Warnings are errors
# here (never in a packager's build), and ccache is used when it is installed.
qm_cmake_options=(-G Ninja -DQM_WERROR=ON)
if command -v ccache >/dev/null; then
  qm_cmake_options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A test that hangs (a dialog that never appears) fails after this many seconds.
qm_test_timeout=${QM_TEST_TIMEOUT:-300}
