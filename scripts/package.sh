#!/usr/bin/env bash
# Makes the Debian package of Taldoru CHT, build/taldoru-cht_VERSION_ARCH.deb,
# from a release build, and checks it with lintian (an error fails the run).
#
#   scripts/package.sh
#
# The release build is build-release/: optimised, with Debian's hardening
# flags (dpkg-buildflags), without tests and benchmarks, for the prefix /usr;
# it generates its own fonts and stroke data. `cmake --install` puts it into
# build-release/package-root/, where it gets what a Debian package needs
# besides: stripped programs, compressed man pages, the copyright file (made
# from NOTICE and the licence texts by tools/package/copyright.cmake) and the
# changelog in usr/share/doc/taldoru-cht/, and the control file
# (tools/package/control) with the dependencies dpkg-shlibdeps finds in the
# programs and the outline fonts of src/common/fonts.def. One line per phase; the output of the tools goes to
# build/package.log.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
root=$taldoru_root
"$root/scripts/setup.sh" --package

release="$root/build-release"
stage="$release/package-root"
package_dir="$root/tools/package"
taldoru_log="$taldoru_build/package.log"
: >"$taldoru_log"

# Debian's flags with every hardening option; from the repository, as they
# name the folder the sources are in.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
taldoru_build_tree "$release" "building the release into build-release/" -- \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTALDORU_TESTS=OFF -DTALDORU_BENCH=OFF -DTALDORU_DATA=ON \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" || exit 1

version=$("$release/bin/taldoru" --version)
version=${version##* }
arch=$(dpkg --print-architecture)
deb="$taldoru_build/taldoru-cht_${version}_${arch}.deb"

stage_files() {
    rm -rf "$stage"
    DESTDIR="$stage" cmake --install "$release"

    local changelog_version
    changelog_version=$(dpkg-parsechangelog -l "$package_dir/changelog" -S Version)
    if [ "$changelog_version" != "$version" ]; then
        echo "tools/package/changelog is at $changelog_version, the program at $version:" \
            "add an entry for $version" >&2
        return 1
    fi
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage"/usr/bin/*
    gzip -9n "$stage"/usr/share/man/man1/*.1
    local doc="$stage/usr/share/doc/taldoru-cht"
    mkdir -p "$doc"
    gzip -9nc "$package_dir/changelog" >"$doc/changelog.gz"
    cmake -DHEAD="$package_dir/copyright.head" -DNOTICE="$root/NOTICE" \
        "-DLICENSE_DIRS=$stage/usr/share/taldoru-cht/licenses;$root/licenses" \
        -DOUT="$doc/copyright" -P "$package_dir/copyright.cmake"

    find "$stage" -type d -exec chmod 0755 {} +
    find "$stage" -type f -exec chmod 0644 {} +
    chmod 0755 "$stage"/usr/bin/*
}

# The dependencies of the programs, as "libc6 (>= 2.34), ...".
shared_library_depends() {
    local work
    work=$(mktemp -d)
    mkdir "$work/debian"
    # dpkg-shlibdeps reads the package's name from a control file.
    printf 'Source: taldoru-cht\n\nPackage: taldoru-cht\nArchitecture: any\n' >"$work/debian/control"
    (cd "$work" && dpkg-shlibdeps -O "${@/#/-e}") | sed -n 's/^shlibs:Depends=//p'
    rm -rf "$work"
}

write_control() {
    local depends suggests size
    depends=$(shared_library_depends "$stage"/usr/bin/*)
    [ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; return 1; }
    # The outline fonts the large characters are drawn from (src/common/fonts.def).
    depends="$depends, $(taldoru_outline_packages depends)"
    suggests=$(taldoru_outline_packages suggests)
    size=$(du -k -s --apparent-size "$stage" | cut -f1)
    mkdir -p "$stage/DEBIAN"
    sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$size/" \
        -e "s/@DEPENDS@/$depends/" -e "s/@SUGGESTS@/$suggests/" \
        "$package_dir/control" >"$stage/DEBIAN/control"
    (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
    chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
    cat "$stage/DEBIAN/control"
}

build_package() {
    rm -f "$deb"
    dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb"
}

taldoru_phase "putting the files in place (build-release/package-root/)" stage_files || exit 1
taldoru_phase "writing the control file" write_control || exit 1
taldoru_phase "making $(taldoru_shown_path "$deb")" build_package || exit 1

# lintian: errors fail the run; docs/packaging.md explains what remains.
report="$taldoru_build/lintian.txt"
run_lintian() {
    local status=0
    lintian --info --display-info --pedantic "$deb" >"$report" 2>&1 || status=$?
    cat "$report"
    return "$status"
}
lintian_status=0
taldoru_phase "checking it with lintian" run_lintian || lintian_status=$?
for tag in E W I P; do
    count=$(grep -c "^$tag: " "$report" || true)
    [ "$count" -eq 0 ] || echo "  $count $tag: tags ($(taldoru_shown_path "$report"))"
done
if grep -q '^E: ' "$report"; then
    grep '^E: ' "$report" >&2
    exit 1
fi
[ "$lintian_status" -eq 0 ] || exit "$lintian_status"
echo "$(taldoru_shown_path "$deb"): $(du -h "$deb" | cut -f1), $(grep -c . "$stage/DEBIAN/md5sums") files"
