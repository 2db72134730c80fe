# The interface translations: one Qt Linguist catalogue a language, keyed by
# the English source texts, compiled into the library under :/i18n.
# After adding or changing texts in the code, refresh the catalogues with
#   cmake --build build --target update_translations
# then translate the new entries in resources/translations/ (Qt Linguist or
# any text editor) and commit them. In the English catalogue only the plural
# forms ("%n word(s)") need filling in; the rest show their source text.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(TOVELLA_TRANSLATION_DIR ${PROJECT_SOURCE_DIR}/resources/translations)
set(TOVELLA_TS_FILES)
foreach(language en es fr de)
    list(APPEND TOVELLA_TS_FILES ${TOVELLA_TRANSLATION_DIR}/tovella_${language}.ts)
endforeach()

# Every library's texts land in the one catalogue, views included.
file(GLOB_RECURSE TOVELLA_TRANSLATABLE_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)

qt_add_translations(tovella_model
    TS_FILES ${TOVELLA_TS_FILES}
    SOURCES ${TOVELLA_TRANSLATABLE_SOURCES}
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src
    RESOURCE_PREFIX /i18n
    LUPDATE_OPTIONS -locations none -source-language en
    LRELEASE_OPTIONS -silent)
