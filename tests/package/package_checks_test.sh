#!/usr/bin/env bash
# The Debian package as Debian's own tools see it: `cpack -G DEB` from the
# build folder, then lintian (no error and no warning at its default level;
# for an optimised build also none of the hardening, stripping and font
# findings of --pedantic -I), the AppStream and desktop-entry validators with
# no network, and the files a user and dpkg expect in it.
#
# Usage: package_checks_test.sh BUILD_DIR BUILD_TYPE
set -euo pipefail
build_dir=$1
build_type=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The maintainer is whoever packages; lintian refuses a root login at a host
# name without a domain, which a test machine may well give.
(cd "$scratch" && DEBFULLNAME="Ostrel package test" DEBEMAIL="package-test@ostrel.invalid" \
  cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
deb=$(compgen -G "$scratch/package/*.deb") || fail "cpack made no .deb"

# lintian refuses nothing as root but says so on every run.
lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $lintian_out"
if [[ $build_type =~ ^(Release|RelWithDebInfo|MinSizeRel)$ ]]; then
  pedantic=$(lintian --pedantic -I "$deb" 2>&1 || true)
  if grep -E 'hardening-|binary-has-unneeded-section|font-|spelling-error' <<<"$pedantic"; then
    fail "lintian --pedantic -I: $pedantic"
  fi
fi

dpkg -x "$deb" "$scratch/root"
usr=$scratch/root/usr
appstreamcli validate --pedantic --no-net "$usr"/share/metainfo/*.metainfo.xml ||
  fail "appstreamcli validate"
desktop-file-validate "$usr"/share/applications/*.desktop || fail "desktop-file-validate"
grep -q '^Name=Try without an adapter$' "$usr"/share/applications/*.desktop ||
  fail "the desktop entry has no demo action"

for file in share/man/man1/ostrel.1.gz share/doc/ostrel/copyright share/doc/ostrel/changelog.gz \
            libexec/ostrel/ostrel-adapter-sim; do
  [ -f "$usr/$file" ] || fail "$file is missing from the package"
done
! find "$scratch/root" -name '*.ttf' | grep . || fail "the package carries a font file"
[[ $(dpkg-deb --field "$deb" Depends) == *fonts-dejavu-core* ]] || fail "no dependency on the font"
[ -n "$(dpkg-deb --field "$deb" Description | sed -n 2p)" ] || fail "no extended description"
! grep -rIl 'example\.org' "$scratch/root" || fail "a placeholder address in the package"
! dpkg-deb --field "$deb" Maintainer Homepage | grep -q 'example\.org' ||
  fail "a placeholder address in the control fields"

# The manual page documents every option that --help lists.
man_text=$(zcat "$usr/share/man/man1/ostrel.1.gz" | sed 's/\\-/-/g')
"$build_dir/ostrel/ostrel" --help | grep -oE -- '--[a-z-]+' | sort -u | while read -r option; do
  grep -qF -- "$option" <<<"$man_text" || fail "the manual page lacks $option"
done
echo "package: lintian, appstreamcli and desktop-file-validate pass; man page documents every option"
