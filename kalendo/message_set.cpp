/*
 * Fills the kalendo message texts for a language digit. `FillMessageSet` writes the Portuguese or
 * Spanish texts in place, and copies the English set for '2' and '4', overriding only the title
 * and font flag for '4'. Callers fall back on `EnglishMessageSet` for texts left empty.
 * `SeparateRunText` returns one fixed notice in three languages.
 */
#include "kalendo/message_set.h"

namespace kalendo {

MessageSet EnglishMessageSet()
{
    MessageSet set;
    set.programTitle = "Cut optimization system";
    set.notFound = "not found";
    set.file = "File";
    set.invalidPassword = "invalid password";
    set.screenWarning1 = "Attention: for correct execution, use";
    set.screenWarning2 = "resolution of video 800x600 or larger.";
    set.findTitle = "Find";
    set.findNext = "Find next";
    set.cancel = "Cancel";
    return set;
}

MessageSet FillMessageSet(char languageDigit)
{
    MessageSet set;
    // Any digit without a case falls to `default` and returns a set with every text empty and
    // `smallTitle` false.
    switch (languageDigit) {
    case '1':
        set.programTitle = "Sistema de otimização de corte de chapas";
        set.notFound = "não localizado";
        set.file = "Arquivo";
        set.invalidPassword = "Senha inválida";
        set.screenWarning1 = "Atenção: para a execução do Vorlane, é";
        set.screenWarning2 = "necessário resolução de vídeo 800x600 ou maior.";
        set.findTitle = "Localizar";
        set.findNext = "Localizar próxima";
        set.cancel = "Cancelar";
        break;
    case '2':
        set = EnglishMessageSet();
        break;
    case '4':
        set = EnglishMessageSet();
        // Only the title and `smallTitle` change here; all other texts stay English.
        set.programTitle = "Systeem voor de optimisatie van het snijden van rechthoekige onderdelen";
        set.smallTitle = true;
        break;
    // '3' and '5' give the same Spanish texts.
    case '3':
    case '5':
        set.programTitle = "Sistema de optimización de corte";
        set.notFound = "no encuentre";
        set.file = "Archivo";
        set.invalidPassword = "contraseña inválida";
        set.screenWarning1 = "Atención: para la ejecución, uso";
        set.screenWarning2 = "resolución de video 800x600 o más grande.";
        set.findTitle = "Buscar";
        set.findNext = "Buscar siguiente";
        set.cancel = "Cancelar";
        break;
    default:
        break;
    }
    return set;
}

std::string SeparateRunText()
{
    // The notice is the same for every language digit; it ends without a final line end.
    return "Este arquivo faz parte do sistema Vorlane \n"
           "e não deve ser executado em separado.\n"
           "This file is part of the Vorlane system \n"
           "and it should not be executed in separate.\n"
           "Este archivo es parte del sistema Vorlane\n"
           "y no debe ejecutarse en separado";
}

}  // namespace kalendo
