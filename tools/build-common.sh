# Shared by ./run and ./test: the Debian packages the build needs, and the build itself.

BILVOR_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libxml2-dev libxml2-utils libxlsxwriter-dev python3-openpyxl
    xvfb xauth fonts-liberation poppler-utils qpdf
)
BILVOR_BUILD_DIR="${BILVOR_BUILD_DIR:-$PWD/build}"

bilvor_install_packages() {
    local missing=()
    for package in "${BILVOR_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo=(sudo)
        else
            echo "Brakuje pakietów. Zainstaluj je poleceniem:" >&2
            echo "  sudo apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Instaluję: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

bilvor_build() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    if [[ ! -f "$BILVOR_BUILD_DIR/CMakeCache.txt" ]]; then
        cmake -S . -B "$BILVOR_BUILD_DIR" -G Ninja "${launcher[@]}"
    fi
    cmake --build "$BILVOR_BUILD_DIR" -j "$(nproc)"
}
