# make run   - install what is missing, build, open the program
# make test  - install what is missing, build with sanitizers, run every test
# make bench - build optimised and run the benchmark (and the window's frame cost)
# make bench-clang - the benchmark built by GCC and by Clang, side by side
# make fuzz  - build the fuzz targets with clang, run each FUZZ_SECONDS (60)
# make soak  - the key storm ten times longer, and 10^9 points of three entries
# make install [PREFIX=/usr/local] [DESTDIR=...] - build and install both programs,
#              the desktop entry, the icon and the man pages
# make deb   - build the Debian package build/deb/ifsdraw_<version>_<arch>.deb
# make web   - build the web page into build/web (Emscripten)
# make serve - build the web page and serve it on http://localhost:8000
# make bench-web - the page's drawing speed in Chromium against the native one,
#                  and that of its wasm code alone, under node, the page's poster beside the native one,
#                  and the page's frames while a map is dragged
# make format - format the C++ files (clang-format, and the states' one rule: tools/format.sh)
# make format-check - fail when a C++ file differs from what make format makes of it

PACKAGES := cmake g++ make pkg-config libsdl2-dev libx11-dev unifont libgtest-dev libstb-dev \
            xvfb xdotool x11-utils imagemagick clang libclang-rt-14-dev \
            dpkg-dev desktop-file-utils man-db groff-base
# The web page: Debian's Emscripten (its optimiser needs acorn), and for its
# tests Debian's Chromium driven by npm's playwright-core. Node.js and npm
# come with the machine; Debian's own are installed only where they do not.
WEB_PACKAGES := emscripten node-acorn
BROWSER_PACKAGES := chromium
FORMAT_PACKAGES := clang-format git
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: run test bench bench-clang deps web-deps browser-deps release test-build clean fuzz soak web serve bench-web install deb \
        format-deps format format-check

# Installs the packages of $(1) that are missing.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

format-deps:
	$(call install_missing,$(FORMAT_PACKAGES))

# In the states an event check and its step stay one to a line, which
# clang-format alone would split: tools/format.sh joins them back.
format: format-deps
	tools/format.sh

format-check: format-deps
	tools/format.sh --check

web-deps: deps
	$(call install_missing,$(WEB_PACKAGES))

browser-deps: web-deps tests/browser/node_modules/.package-lock.json
	$(call install_missing,$(BROWSER_PACKAGES))

tests/browser/node_modules/.package-lock.json: tests/browser/package.json tests/browser/package-lock.json
	@command -v npm >/dev/null || { $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm; }
	cd tests/browser && npm ci --no-audit --no-fund

release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DIFSDRAW_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: release
	./build/release/ifsdraw

test-build: deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIFSDRAW_SANITIZE=ON -DIFSDRAW_WERROR=ON
	cmake --build build/test -j $(JOBS)

test: web browser-deps test-build
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: release
	./build/release/bench/ifsdraw-bench
	[ ! -x build/release/bench/ifsdraw-window-scaling ] || ./build/release/bench/ifsdraw-window-scaling
	[ ! -x build/release/ifsdraw ] || bench/window_drag.sh build/release/ifsdraw

bench-clang: release
	CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Release -DIFSDRAW_TESTS=OFF -DIFSDRAW_WINDOW=OFF
	cmake --build build/clang -j $(JOBS) --target ifsdraw-bench
	bench/compilers.sh gcc=build/release/bench/ifsdraw-bench clang=build/clang/bench/ifsdraw-bench

fuzz: deps
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) ./fuzz/run.sh

soak: test-build release
	cd build/test && IFSDRAW_STORM_SCALE=10 ctest --output-on-failure -j $(JOBS) -L storm
	./tools/long_run.sh

# Through sudo only when the target folder (or its nearest existing parent)
# is not writable, so that a prefix in the home folder needs no root.
install: release
	@target="$(DESTDIR)$(PREFIX)"; dir="$$target"; \
	while [ ! -e "$$dir" ]; do dir=$$(dirname "$$dir"); done; \
	if [ -w "$$dir" ]; then run=""; else run="$(SUDO)"; fi; \
	$$run env DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

deb: release
	rm -rf build/deb
	cd build/release && cpack -G DEB -B $(CURDIR)/build/deb
	@ls build/deb/*.deb

# The glyph table, the icons and the page's protocol.js are made by
# make_glyphs, make_icon and make_protocol built for this machine; the rest is compiled by emcc. build/web holds only the
# files a server serves.
web: web-deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DIFSDRAW_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target make_glyphs make_icon make_protocol
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
	  -DIFSDRAW_TESTS=OFF -DIFSDRAW_WINDOW=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
	  -DIFSDRAW_GLYPH_TOOL=$(CURDIR)/build/release/make_glyphs -DIFSDRAW_WEB_DIR=$(CURDIR)/build/web \
	  -DIFSDRAW_ICON_TOOL=$(CURDIR)/build/release/packaging/make_icon \
	  -DIFSDRAW_PROTOCOL_TOOL=$(CURDIR)/build/release/make_protocol
	NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(JOBS)

serve: web
	node tools/serve_site.js build/web 8000

bench-web: web release browser-deps
	node bench/web_bench.js build/web build/release/bench/ifsdraw-bench
	bench/wasm_loop.sh build/web-build/ifsdraw-headless.js build/release/ifsdraw-headless
	node bench/web_poster_bench.js build/web build/release/ifsdraw-headless
	node bench/web_edit_bench.js build/web

clean:
	rm -rf build
