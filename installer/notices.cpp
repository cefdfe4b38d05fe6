/*
 * Produces the message shown to the player for a notice, in the player's language and in the
 * character set of the platform it runs on, with file names or numbers filled in. kTexts holds one
 * row per notice and one UTF-8 wording per language, in the column order of kLanguages.
 * notice_source picks the row, folding the administrator advice into the plain refusal off
 * Windows, and column_of picks the column through language_fallback. notice_text then converts
 * that wording with utf8_to_character_set and only afterwards hands it to insert_arguments.
 * Nothing here keeps state between calls: every step reads the constant tables and its own
 * arguments.
 */
#include "notices.h"

#include "character_sets.h"
#include "messages.h"

namespace trivelo {

namespace {

// The table below is UTF-8 and is converted at run time; a compiler that re-encodes narrow string
// literals (another execution character set) would hand the converter other bytes.
static_assert(sizeof("é") == 3 && static_cast<unsigned char>("é"[0]) == 0xC3,
              "narrow string literals must be UTF-8 (GCC and Clang default)");

// The languages that have texts, in the order of the table's columns.
constexpr int32_t kLanguages[] = {kFrench, kEnglish,  kItalian,   kGerman, kSpanish,
                                  kSwedish,  kPolish, kPortuguese, kGreek};
// The element count of kLanguages, nine here, fixes the size of every row's text array, so
// kLanguages and each row of kTexts must list their languages in the same order. Adding a language
// takes a new entry in kLanguages and a text at the same position in every row. A row with more
// texts than this fails to compile, while a row with fewer still compiles and holds null pointers
// in its last columns.
constexpr size_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

// One row of the notice table: the notice it answers and that notice's wording in each language of
// kLanguages.
struct Texts {
  // The key that notice_source compares with. Rows are searched in table order and the first match
  // wins, so a second row for the same notice would never be shown.
  Notice notice;
  // text[i] is the wording for kLanguages[i], so with the order above text[0] is French and
  // text[1] English. The table's texts use no marks other than {0} and {1}, and each text is
  // converted as a whole before its marks are replaced.
  const char* text[kLanguageCount];  // UTF-8; {0}, {1} mark the arguments
};

// Every text says what happened, what it means for the game and, where there is one, what the
// player can do. The English texts stay ASCII: they are also what every language without texts
// of its own gets, whatever the character set of that player's system. The Windows wording of
// "Run as administrator" is the one each language's Windows shows in its context menu.
const Texts kTexts[] = {
    {Notice::FileNotRead,
     {
         "L'extension n'a pas été installée, car la lecture de ce fichier a échoué :\n{0}\n"
         "Le jeu est resté tel qu'il était.",
         "The add-on could not be installed because this file could not be read:\n{0}\n"
         "The game has been left as it was.",
         "Non è stato possibile installare l'estensione perché questo file non è leggibile:\n{0}\n"
         "Il gioco è rimasto com'era.",
         "Die Erweiterung konnte nicht installiert werden, weil diese Datei nicht gelesen werden "
         "konnte:\n{0}\nAm Spiel wurde nichts verändert.",
         "No se pudo instalar la extensión porque este archivo no se puede leer:\n{0}\n"
         "El juego ha quedado como estaba.",
         "Tillägget kunde inte installeras eftersom den här filen inte kunde läsas:\n{0}\n"
         "Spelet är oförändrat.",
         "Nie udało się zainstalować dodatku, ponieważ nie można odczytać tego pliku:\n{0}\n"
         "Gra pozostała bez zmian.",
         "Não foi possível instalar a extensão porque este arquivo não pôde ser lido:\n{0}\n"
         "O jogo ficou como estava.",
         "Η επέκταση δεν εγκαταστάθηκε, επειδή δεν ήταν δυνατή η ανάγνωση αυτού του αρχείου:\n{0}\n"
         "Το παιχνίδι έμεινε όπως ήταν.",
     }},
    {Notice::FileNotWritten,
     {
         "L'extension n'a pas été installée, car l'écriture de ce fichier a échoué :\n{0}\n"
         "Le jeu est resté tel qu'il était.",
         "The add-on could not be installed because this file could not be written:\n{0}\n"
         "The game has been left as it was.",
         "Non è stato possibile installare l'estensione perché questo file non può essere scritto:\n"
         "{0}\nIl gioco è rimasto com'era.",
         "Die Erweiterung konnte nicht installiert werden, weil diese Datei nicht geschrieben werden "
         "konnte:\n{0}\nAm Spiel wurde nichts verändert.",
         "No se pudo instalar la extensión porque este archivo no se puede escribir:\n{0}\n"
         "El juego ha quedado como estaba.",
         "Tillägget kunde inte installeras eftersom den här filen inte kunde skrivas:\n{0}\n"
         "Spelet är oförändrat.",
         "Nie udało się zainstalować dodatku, ponieważ nie można zapisać tego pliku:\n{0}\n"
         "Gra pozostała bez zmian.",
         "Não foi possível instalar a extensão porque este arquivo não pôde ser gravado:\n{0}\n"
         "O jogo ficou como estava.",
         "Η επέκταση δεν εγκαταστάθηκε, επειδή δεν ήταν δυνατή η εγγραφή αυτού του αρχείου:\n{0}\n"
         "Το παιχνίδι έμεινε όπως ήταν.",
     }},
    {Notice::NotRestored,
     {
         "L'installation a échoué et ces fichiers n'ont pas pu être remis en place :\n{0}\n"
         "Leurs versions précédentes sont conservées sous ces noms :\n{1}\n"
         "Ne les supprimez pas : la prochaine fois que vous appuierez sur le bouton, le programme "
         "d'installation essaiera de nouveau de remettre ces fichiers en ordre. Fermez d'abord tout "
         "programme qui pourrait les utiliser.",
         "The installation failed, and these files could not be put back as they were:\n{0}\n"
         "Their earlier versions are kept under these names:\n{1}\n"
         "Please do not delete them: the next time you press the button, the installer tries again to "
         "set these files right. Close every program that may be using them first.",
         "L'installazione non è riuscita e questi file non sono stati ripristinati:\n{0}\n"
         "Le loro versioni precedenti sono conservate con questi nomi:\n{1}\n"
         "Non eliminarli: la prossima volta che premerai il pulsante, il programma di installazione "
         "proverà di nuovo a sistemare questi file. Prima chiudi ogni programma che potrebbe usarli.",
         "Die Installation ist fehlgeschlagen, und diese Dateien konnten nicht wiederhergestellt "
         "werden:\n{0}\nIhre vorherigen Fassungen liegen unter diesen Namen:\n{1}\n"
         "Bitte löschen Sie sie nicht: Wenn Sie das nächste Mal auf die Schaltfläche drücken, versucht "
         "das Installationsprogramm erneut, diese Dateien in Ordnung zu bringen. Schließen Sie vorher "
         "alle Programme, die sie verwenden könnten.",
         "La instalación ha fallado y estos archivos no se han podido restaurar:\n{0}\n"
         "Sus versiones anteriores se conservan con estos nombres:\n{1}\n"
         "No los borre: la próxima vez que pulse el botón, el instalador intentará de nuevo dejar estos "
         "archivos en orden. Antes, cierre cualquier programa que pueda estar usándolos.",
         "Installationen misslyckades och de här filerna kunde inte återställas:\n{0}\n"
         "Deras tidigare versioner finns kvar under de här namnen:\n{1}\n"
         "Ta inte bort dem: nästa gång du trycker på knappen försöker installationsprogrammet igen att "
         "återställa filerna. Stäng först alla program som kan använda dem.",
         "Instalacja nie powiodła się i tych plików nie udało się przywrócić:\n{0}\n"
         "Ich poprzednie wersje są zachowane pod tymi nazwami:\n{1}\n"
         "Nie usuwaj ich: przy następnym naciśnięciu przycisku instalator ponownie spróbuje doprowadzić "
         "te pliki do porządku. Najpierw zamknij wszystkie programy, które mogą ich używać.",
         "A instalação falhou e estes arquivos não puderam ser restaurados:\n{0}\n"
         "As versões anteriores deles foram guardadas com estes nomes:\n{1}\n"
         "Não os apague: na próxima vez que você pressionar o botão, o instalador tentará novamente "
         "acertar esses arquivos. Antes, feche qualquer programa que possa estar usando-os.",
         "Η εγκατάσταση απέτυχε και αυτά τα αρχεία δεν ήταν δυνατό να επαναφερθούν:\n{0}\n"
         "Οι προηγούμενες εκδόσεις τους διατηρούνται με αυτά τα ονόματα:\n{1}\n"
         "Μην τα διαγράψετε: την επόμενη φορά που θα πατήσετε το κουμπί, το πρόγραμμα εγκατάστασης θα "
         "προσπαθήσει ξανά να τακτοποιήσει αυτά τα αρχεία. Κλείστε πρώτα κάθε πρόγραμμα που μπορεί να "
         "τα χρησιμοποιεί.",
     }},
    {Notice::FolderNotWritable,
     {
         "Impossible d'écrire dans le dossier du jeu :\n{0}\nRien n'a été modifié.",
         "The game folder cannot be written to:\n{0}\nNothing has been changed.",
         "Impossibile scrivere nella cartella del gioco:\n{0}\nNon è stato modificato nulla.",
         "In den Spielordner kann nicht geschrieben werden:\n{0}\nEs wurde nichts verändert.",
         "No se puede escribir en la carpeta del juego:\n{0}\nNo se ha modificado nada.",
         "Det går inte att skriva i spelets mapp:\n{0}\nIngenting har ändrats.",
         "Nie można zapisywać w folderze gry:\n{0}\nNic nie zostało zmienione.",
         "Não é possível gravar na pasta do jogo:\n{0}\nNada foi alterado.",
         "Δεν είναι δυνατή η εγγραφή στον φάκελο του παιχνιδιού:\n{0}\nΔεν άλλαξε τίποτα.",
     }},
    {Notice::FolderNeedsAdmin,
     {
         "Le dossier du jeu est protégé :\n{0}\nRien n'a été modifié. Faites un clic droit sur le "
         "programme d'installation, choisissez « Exécuter en tant qu'administrateur » et réessayez.",
         "The game folder is protected:\n{0}\nNothing has been changed. Right-click the installer, "
         "choose \"Run as administrator\" and try again.",
         "La cartella del gioco è protetta:\n{0}\nNon è stato modificato nulla. Fai clic con il "
         "pulsante destro sul programma di installazione, scegli «Esegui come amministratore» e "
         "riprova.",
         "Der Spielordner ist geschützt:\n{0}\nEs wurde nichts verändert. Klicken Sie mit der "
         "rechten Maustaste auf das Installationsprogramm, wählen Sie „Als Administrator ausführen“ "
         "und versuchen Sie es anschließend erneut.",
         "La carpeta del juego está protegida:\n{0}\nNo se ha modificado nada. Haga clic con el "
         "botón derecho en el instalador, elija «Ejecutar como administrador» y vuelva a "
         "intentarlo.",
         "Spelets mapp är skyddad:\n{0}\nIngenting har ändrats. Högerklicka på "
         "installationsprogrammet, välj ”Kör som administratör” och försök igen.",
         "Folder gry jest chroniony:\n{0}\nNic nie zostało zmienione. Kliknij program instalacyjny "
         "prawym przyciskiem myszy, wybierz „Uruchom jako administrator” i spróbuj ponownie.",
         "A pasta do jogo está protegida:\n{0}\nNada foi alterado. Clique com o botão direito no "
         "instalador, escolha “Executar como administrador” e tente novamente.",
         "Ο φάκελος του παιχνιδιού είναι προστατευμένος:\n{0}\nΔεν άλλαξε τίποτα. Κάντε δεξί κλικ "
         "στο πρόγραμμα εγκατάστασης, επιλέξτε «Εκτέλεση ως διαχειριστής» και δοκιμάστε ξανά.",
     }},
    {Notice::DiskFull,
     {
         "Le disque qui contient le dossier du jeu est plein :\n{0}\nRien n'a été modifié. "
         "Libérez de la place et réessayez.",
         "The disk that holds the game folder is full:\n{0}\nNothing has been changed. "
         "Free some space and try again.",
         "Il disco che contiene la cartella del gioco è pieno:\n{0}\nNon è stato modificato nulla. "
         "Libera un po' di spazio e riprova.",
         "Der Datenträger mit dem Spielordner ist voll:\n{0}\nEs wurde nichts verändert. "
         "Bitte geben Sie Speicherplatz frei und versuchen Sie es erneut.",
         "El disco que contiene la carpeta del juego está lleno:\n{0}\nNo se ha modificado nada. "
         "Libere espacio y vuelva a intentarlo.",
         "Disken med spelets mapp är full:\n{0}\nIngenting har ändrats. "
         "Frigör utrymme och försök igen.",
         "Dysk z folderem gry jest pełny:\n{0}\nNic nie zostało zmienione. "
         "Zwolnij trochę miejsca i spróbuj ponownie.",
         "O disco que contém a pasta do jogo está cheio:\n{0}\nNada foi alterado. "
         "Libere espaço e tente novamente.",
         "Ο δίσκος με τον φάκελο του παιχνιδιού είναι γεμάτος:\n{0}\nΔεν άλλαξε τίποτα. "
         "Ελευθερώστε λίγο χώρο και δοκιμάστε ξανά.",
     }},
    {Notice::RosterLineTooLong,
     {
         "Une ligne de ce fichier dépasse {1} octets :\n{0}\nRien n'a été installé.",
         "A line of this file is longer than {1} bytes:\n{0}\nNothing has been installed.",
         "Una riga di questo file supera i {1} byte:\n{0}\nNon è stato installato nulla.",
         "Eine Zeile dieser Datei ist länger als {1} Bytes:\n{0}\nEs wurde nichts installiert.",
         "Una línea de este archivo supera los {1} bytes:\n{0}\nNo se ha instalado nada.",
         "En rad i den här filen är längre än {1} byte:\n{0}\nIngenting har installerats.",
         // The limit stands apart so that no plural form has to agree with the number.
         "Jeden z wierszy tego pliku jest za długi (limit w bajtach: {1}):\n{0}\n"
         "Nic nie zostało zainstalowane.",
         "Uma linha deste arquivo tem mais de {1} bytes:\n{0}\nNada foi instalado.",
         "Μια γραμμή αυτού του αρχείου ξεπερνά τα {1} byte:\n{0}\nΔεν εγκαταστάθηκε τίποτα.",
     }},
    {Notice::NoTitle,
     {
         "L'extension n'indique aucun titre dans son fichier de titres :\n{0}\nRien n'a été installé.",
         "The add-on names no title in its title file:\n{0}\nNothing has been installed.",
         "L'estensione non indica alcun titolo nel suo file dei titoli:\n{0}\n"
         "Non è stato installato nulla.",
         "Die Erweiterung nennt in ihrer Titeldatei keinen Titel:\n{0}\nEs wurde nichts installiert.",
         "La extensión no indica ningún título en su archivo de títulos:\n{0}\n"
         "No se ha instalado nada.",
         "Tillägget anger ingen titel i sin titelfil:\n{0}\nIngenting har installerats.",
         "Dodatek nie podaje żadnego tytułu w swoim pliku tytułów:\n{0}\n"
         "Nic nie zostało zainstalowane.",
         "A extensão não indica nenhum título no seu arquivo de títulos:\n{0}\nNada foi instalado.",
         "Η επέκταση δεν δίνει κανέναν τίτλο στο αρχείο τίτλων της:\n{0}\nΔεν εγκαταστάθηκε τίποτα.",
     }},
    {Notice::InterruptedUnreadable,
     {
         "Une installation précédente a été interrompue et ne peut être ni terminée ni annulée "
         "automatiquement. Son journal a été laissé ici :\n{0}\nLe programme d'installation n'a "
         "rien modifié. Gardez ce fichier et demandez de l'aide à l'auteur de l'extension.",
         "An earlier installation was interrupted and cannot be finished or undone automatically. "
         "Its record was left here:\n{0}\nThe installer has changed nothing. Please keep that file "
         "and ask the add-on's author for help.",
         "Un'installazione precedente è stata interrotta e non può essere completata né annullata "
         "automaticamente. Il suo registro è rimasto qui:\n{0}\nIl programma di installazione non "
         "ha modificato nulla. Conserva questo file e chiedi aiuto all'autore dell'estensione.",
         "Eine frühere Installation wurde unterbrochen und lässt sich weder automatisch abschließen "
         "noch rückgängig machen. Ihr Protokoll liegt noch hier:\n{0}\nDas Installationsprogramm "
         "hat nichts verändert. Bitte behalten Sie diese Datei und wenden Sie sich an den Autor der "
         "Erweiterung.",
         "Una instalación anterior se interrumpió y no se puede terminar ni deshacer "
         "automáticamente. Su registro se ha quedado aquí:\n{0}\nEl instalador no ha modificado "
         "nada. Conserve este archivo y pida ayuda al autor de la extensión.",
         "En tidigare installation avbröts och kan inte slutföras eller ångras automatiskt. Dess "
         "logg finns kvar här:\n{0}\nInstallationsprogrammet har inte ändrat något. Behåll filen "
         "och be tilläggets skapare om hjälp.",
         "Poprzednia instalacja została przerwana i nie można jej automatycznie dokończyć ani "
         "cofnąć. Jej dziennik pozostał tutaj:\n{0}\nInstalator niczego nie zmienił. Zachowaj ten "
         "plik i poproś o pomoc autora dodatku.",
         "Uma instalação anterior foi interrompida e não pode ser concluída nem desfeita "
         "automaticamente. O registro dela ficou aqui:\n{0}\nO instalador não alterou nada. "
         "Guarde este arquivo e peça ajuda ao autor da extensão.",
         "Μια προηγούμενη εγκατάσταση διακόπηκε και δεν μπορεί να ολοκληρωθεί ή να αναιρεθεί "
         "αυτόματα. Το αρχείο καταγραφής της έμεινε εδώ:\n{0}\nΤο πρόγραμμα εγκατάστασης δεν "
         "άλλαξε τίποτα. Κρατήστε αυτό το αρχείο και ζητήστε βοήθεια από τον δημιουργό της "
         "επέκτασης.",
     }},
    {Notice::InterruptedUnfinished,
     {
         "Une installation précédente avait été interrompue, et le programme d'installation n'a pu la "
         "terminer ou l'annuler qu'en partie. Son journal est conservé ici :\n{0}\nLes fichiers qu'il "
         "cite sont conservés eux aussi : ne les supprimez pas. Cette extension n'a pas été installée. "
         "Fermez tout programme qui pourrait utiliser les fichiers du jeu, puis appuyez de nouveau sur "
         "le bouton.",
         "An earlier installation had been interrupted, and the installer could finish or undo it only "
         "in part. Its record is kept here:\n{0}\nThe files it lists are kept as well: please do not "
         "delete them. This add-on has not been installed. Close every program that may be using the "
         "game's files, then press the button again.",
         "Un'installazione precedente era stata interrotta e il programma di installazione ha potuto "
         "completarla o annullarla solo in parte. Il suo registro è conservato qui:\n{0}\nAnche i file "
         "che elenca sono conservati: non eliminarli. Questa estensione non è stata installata. Chiudi "
         "ogni programma che potrebbe usare i file del gioco, poi premi di nuovo il pulsante.",
         "Eine frühere Installation war unterbrochen worden, und das Installationsprogramm konnte sie "
         "nur teilweise abschließen oder rückgängig machen. Ihr Protokoll liegt weiterhin hier:\n{0}\n"
         "Auch die darin genannten Dateien bleiben erhalten: Bitte löschen Sie sie nicht. Diese "
         "Erweiterung wurde nicht installiert. Schließen Sie alle Programme, die Dateien des Spiels "
         "verwenden könnten, und drücken Sie dann erneut auf die Schaltfläche.",
         "Una instalación anterior se había interrumpido y el instalador solo ha podido terminarla o "
         "deshacerla en parte. Su registro se conserva aquí:\n{0}\nLos archivos que menciona también se "
         "conservan: no los borre. Esta extensión no se ha instalado. Cierre cualquier programa que "
         "pueda estar usando los archivos del juego y vuelva a pulsar el botón.",
         "En tidigare installation hade avbrutits, och installationsprogrammet kunde bara delvis "
         "slutföra eller ångra den. Dess logg finns kvar här:\n{0}\nFilerna som den nämner finns också "
         "kvar: ta inte bort dem. Det här tillägget har inte installerats. Stäng alla program som kan "
         "använda spelets filer och tryck sedan på knappen igen.",
         "Poprzednia instalacja została przerwana, a instalator mógł ją dokończyć lub cofnąć tylko "
         "częściowo. Jej dziennik pozostaje tutaj:\n{0}\nPliki, które wymienia, również zostały "
         "zachowane: nie usuwaj ich. Ten dodatek nie został zainstalowany. Zamknij wszystkie programy, "
         "które mogą używać plików gry, a następnie ponownie naciśnij przycisk.",
         "Uma instalação anterior havia sido interrompida, e o instalador só conseguiu concluí-la ou "
         "desfazê-la em parte. O registro dela foi mantido aqui:\n{0}\nOs arquivos que ele cita também "
         "foram mantidos: não os apague. Esta extensão não foi instalada. Feche qualquer programa que "
         "possa estar usando os arquivos do jogo e pressione o botão novamente.",
         "Μια προηγούμενη εγκατάσταση είχε διακοπεί και το πρόγραμμα εγκατάστασης μπόρεσε να την "
         "ολοκληρώσει ή να την αναιρέσει μόνο εν μέρει. Το αρχείο καταγραφής της διατηρείται εδώ:\n{0}\n"
         "Διατηρούνται επίσης τα αρχεία που αναφέρει: μην τα διαγράψετε. Αυτή η επέκταση δεν "
         "εγκαταστάθηκε. Κλείστε κάθε πρόγραμμα που μπορεί να χρησιμοποιεί τα αρχεία του παιχνιδιού και "
         "πατήστε ξανά το κουμπί.",
     }},
    {Notice::AnotherInstallation,
     {
         "Une autre installation est en cours : rien n'a été modifié. Attendez qu'elle soit terminée, "
         "puis appuyez de nouveau sur le bouton.",
         "Another installation is running, so nothing has been changed. Wait until it has ended, then "
         "press the button again.",
         "È in corso un'altra installazione: non è stato modificato nulla. Attendi che sia terminata, "
         "poi premi di nuovo il pulsante.",
         "Eine andere Installation läuft gerade, deshalb wurde nichts verändert. Warten Sie, bis sie "
         "beendet ist, und drücken Sie dann erneut auf die Schaltfläche.",
         "Hay otra instalación en curso, así que no se ha modificado nada. Espere a que termine y "
         "vuelva a pulsar el botón.",
         "En annan installation pågår, så ingenting har ändrats. Vänta tills den är klar och tryck "
         "sedan på knappen igen.",
         "Trwa inna instalacja, więc nic nie zostało zmienione. Poczekaj, aż się zakończy, a następnie "
         "ponownie naciśnij przycisk.",
         "Outra instalação está em andamento, por isso nada foi alterado. Aguarde até que ela termine "
         "e pressione o botão novamente.",
         "Εκτελείται ήδη άλλη εγκατάσταση, γι' αυτό δεν άλλαξε τίποτα. Περιμένετε να ολοκληρωθεί και "
         "πατήστε ξανά το κουμπί.",
     }},
    {Notice::InterruptedCompleted,
     {
         "Une installation précédente de cette extension avait été interrompue. Elle vient d'être "
         "terminée : l'extension est installée.",
         "An earlier installation of this add-on had been interrupted. It has now been completed, so "
         "the add-on is installed.",
         "Un'installazione precedente di questa estensione era stata interrotta. Ora è stata "
         "completata: l'estensione è installata.",
         "Eine frühere Installation dieser Erweiterung war unterbrochen worden. Sie wurde jetzt "
         "abgeschlossen, die Erweiterung ist installiert.",
         "Una instalación anterior de esta extensión se había interrumpido. Ahora se ha completado, así "
         "que la extensión está instalada.",
         "En tidigare installation av det här tillägget hade avbrutits. Den har nu slutförts, så "
         "tillägget är installerat.",
         "Poprzednia instalacja tego dodatku została przerwana. Teraz została dokończona, więc dodatek "
         "jest zainstalowany.",
         "Uma instalação anterior desta extensão havia sido interrompida. Ela foi concluída agora, e a "
         "extensão está instalada.",
         "Μια προηγούμενη εγκατάσταση αυτής της επέκτασης είχε διακοπεί. Ολοκληρώθηκε τώρα, οπότε η "
         "επέκταση είναι εγκατεστημένη.",
     }},
    {Notice::EarlierCompleted,
     {
         "Auparavant, une installation précédente qui avait été interrompue a été terminée.",
         "First, an earlier installation that had been interrupted was completed.",
         "Prima è stata completata un'installazione precedente che era stata interrotta.",
         "Zuvor wurde eine frühere, unterbrochene Installation abgeschlossen.",
         "Antes se ha completado una instalación anterior que se había interrumpido.",
         "Först slutfördes en tidigare installation som hade avbrutits.",
         "Najpierw dokończono poprzednią instalację, która została przerwana.",
         "Antes, uma instalação anterior que havia sido interrompida foi concluída.",
         "Πρώτα ολοκληρώθηκε μια προηγούμενη εγκατάσταση που είχε διακοπεί.",
     }},
    {Notice::EarlierUndone,
     {
         "Auparavant, une installation précédente qui avait été interrompue a été annulée.",
         "First, an earlier installation that had been interrupted was undone.",
         "Prima è stata annullata un'installazione precedente che era stata interrotta.",
         "Zuvor wurde eine frühere, unterbrochene Installation rückgängig gemacht.",
         "Antes se ha deshecho una instalación anterior que se había interrumpido.",
         "Först ångrades en tidigare installation som hade avbrutits.",
         "Najpierw cofnięto poprzednią instalację, która została przerwana.",
         "Antes, uma instalação anterior que havia sido interrompida foi desfeita.",
         "Πρώτα αναιρέθηκε μια προηγούμενη εγκατάσταση που είχε διακοπεί.",
     }},
};

// Gives the index into Texts::text for a language. It is the position, within kLanguages, of the
// language that language_fallback returns, so a language without texts of its own reads whichever
// column its fallback names.
size_t column_of(int32_t language) {
  // The lookup uses the language the fallback returns, never the one the caller asked for. Asking
  // for French finds column 0 only when the fallback returns kFrench for it.
  const int32_t shown = language_fallback(language);
  // A linear scan over the kLanguageCount entries. It is cheap at nine entries and leaves
  // kLanguages as the one place that fixes the column order.
  for (size_t i = 0; i < kLanguageCount; ++i) {
    if (kLanguages[i] == shown) return i;
  }
  // Returning a real column here keeps texts.text[column_of(...)] in bounds whatever value the
  // fallback gives; position 1 holds kEnglish in kLanguages above.
  return 1;  // English; not reached, the fallback only leaves languages of the table
}

// Copies the converted text, putting argument N in place of each {N}. Arguments are bytes that
// are already in the system's encoding (file names) and are inserted unchanged and never scanned
// for marks themselves; a missing argument leaves nothing in its place.
std::string insert_arguments(const std::string& text, const std::vector<std::string>& arguments) {
  // The output is built byte by byte, so marks are recognised only in the text and never inside an
  // argument once it has been inserted.
  std::string out;
  // The 64 extra bytes are headroom for the inserted names. Longer arguments simply make out
  // reallocate, and nothing depends on the reserved size.
  out.reserve(text.size() + 64);
  // at walks the converted text. A recognised mark advances it by two more in the body, and the
  // loop's increment then steps past the closing brace, so no byte of a mark is copied.
  for (size_t at = 0; at < text.size(); ++at) {
    // A mark is exactly an opening brace, one decimal digit and a closing brace. The at + 2 <
    // text.size() test comes before the two reads, so a text ending in "{" or "{0" is never read
    // past its end and is copied as it stands. Other forms stay literal: "{12}" fails the last
    // test at '2' and is copied byte by byte, and so are "{x}" and "{}".
    if (text[at] == '{' && at + 2 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9' &&
        text[at + 2] == '}') {
      // The digit's value is its distance from '0', so '1' gives argument index 1. Only one digit
      // is read, so at most ten arguments, {0} to {9}, can be addressed.
      const size_t n = static_cast<size_t>(text[at + 1] - '0');
      // An index past the arguments given adds nothing, yet the mark is still consumed below. With
      // a single argument, "{1}" therefore vanishes from the output instead of showing as text.
      if (n < arguments.size()) out += arguments[n];
      // Skips the digit and the closing brace. With the '{' at index 5, at becomes 7 here and the
      // loop moves it to 8, the first byte after the mark. For example, "file:\n{0}" with the
      // argument "a.dta" gives "file:\na.dta".
      at += 2;
    } else {
      // Any byte that does not start a mark is copied unchanged, including the bytes of non-ASCII
      // characters in the converted text.
      out.push_back(text[at]);
    }
  }
  // The result is in the converted character set, apart from the argument bytes, which keep
  // whatever encoding the caller gave them.
  return out;
}

}  // namespace

// Returns the wording of a notice in UTF-8, before any conversion and with its marks still in
// place. The pointer designates a string literal, either in kTexts or the empty one below.
// Literals have static storage, so the pointer stays valid after the call and must not be freed.
const char* notice_source(Platform platform, Notice notice, int32_t language) {
  // Only Windows has an administrator to suggest; the Amiga family tells the plain refusal.
  if (notice == Notice::FolderNeedsAdmin && platform != Platform::Windows) notice = Notice::FolderNotWritable;
  // Rows are compared in table order, and the first row whose notice matches the possibly
  // substituted notice supplies the text.
  for (const Texts& texts : kTexts) {
    // The column comes from column_of, so the returned wording may be in the fallback language
    // rather than the one requested.
    if (texts.notice == notice) return texts.text[column_of(language)];
  }
  // A notice with no row gives an empty string rather than a null pointer, so notice_text always
  // has a text to hand to the converter.
  return "";
}

// Builds the text shown to the player from three parts. It takes the wording chosen by
// notice_source, converts it from UTF-8 into the character set that character_set_for names for
// this platform and language, and fills its marks with the arguments. Conversion comes first
// because the arguments are already in the system's encoding and must not pass through the
// converter. insert_arguments then looks for the marks in the converted bytes, so this relies on
// the target character set keeping '{', '}' and the digits as their ASCII bytes.
std::string notice_text(Platform platform, Notice notice, int32_t language,
                        const std::vector<std::string>& arguments) {
  // Receives the converted bytes: utf8_to_character_set writes its result into it through its last
  // parameter.
  std::string converted;
  // The character set follows the language the caller passed, even when column_of fell back to
  // another language's column.
  utf8_to_character_set(notice_source(platform, notice, language), character_set_for(platform, language),
                        converted);
  // The arguments, file names for instance, are inserted only after conversion, so their bytes
  // reach the output exactly as given.
  return insert_arguments(converted, arguments);
}

// The form for the platform this program is built for: it passes kPlatform to the overload above.
// That overload's own platform parameter lets the same code produce another platform's wording and
// character set.
std::string notice_text(Notice notice, int32_t language, const std::vector<std::string>& arguments) {
  return notice_text(kPlatform, notice, language, arguments);
}

}  // namespace trivelo
