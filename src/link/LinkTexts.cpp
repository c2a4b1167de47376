/*
 * Builds every text the link shows the user. Fixed captions and messages sit beside formatters
 * that put port names and groups into sentences. PortRefusalText turns a failed open's errno into
 * one of three cases (not allowed, busy, other), either as a full message or as one line of the
 * search's refused-port list. DetectionStatusText reads the current link states, so it only means
 * something after a detection has set them.
 */
#include "link/LinkTexts.h"

#include <cerrno>
#include <cstdio>

#include "link/LinkState.h"
#include "platform/SerialPort.h"

namespace qorw {

const char* const kCaptionTrainerNotFound = "Тренажер не найден!";
const char* const kCaptionError = "Ошибка";
const char* const kCaptionTransferError = "Ошибка передачи данных!";

const char* const kLinkCheckNoDataText =
    "Не поступают данные с мишеней.\n\n Проверьте, включен ли блок обработки сигнала и правильно ли "
    "присоединены кабели к мишеням.";

const char* const kSearchingText = "Поиск тренажера...";

const char* const kTrainerNotFoundText =
    "Тренажер не найден!\n\n1) Проверьте подключение к компьютеру.\n2) Правильно ли подсоединены кабели к "
    "блоку обработки сигналов. \n3) Проверьте корректность установки порта в настройках программы";

const char* const kNoTargetDataText =
    "Не поступают данные с мишеней.\n\n Проверьте: \n1) Включен ли блок обработки сигналов.\n2) Правильно "
    "ли подсоединены кабели к блоку обработки сигналов.\n3) Правильно ли присоединены кабели к мишеням.";

std::string FormatLinkLost(const std::string& portName) {
    return "Связь с тренажером потеряна: порт " + portName +
           " больше не отвечает.\n\nВыстрелы, сделанные до этого, сохранены. Проверьте подключение блока обработки "
           "сигналов к компьютеру.";
}

std::string FormatCannotOpenPort(const std::string& deviceName) { return "Невозможно открыть порт " + deviceName; }

std::string FormatPortNotAllowed(const std::string& portName, const std::string& group) {
    const std::string head = "Нет доступа к порту " + portName + ".\n\n";
    // The user-name placeholder comes right after the group in the usermod command, so both
    // branches end with "sudo usermod -aG <group> ИМЯ_ПОЛЬЗОВАТЕЛЯ".
    const std::string tail = " ИМЯ_ПОЛЬЗОВАТЕЛЯ\nпосле чего нужно выйти из системы и войти заново.";
    // A device only root may open is given to a group first; nobody should join root's group.
    if (group == "root")
        return head +
               "Устройство открыто только администратору. Администратор отдает его группе dialout (правилом udev) "
               "и добавляет пользователя в эту группу командой\nsudo usermod -aG dialout" + tail;
    // For any group other than root, the message names that group and tells the administrator to
    // add the user to it.
    return head + "Устройство принадлежит группе " + group +
           ", а пользователь не входит в эту группу. Администратор добавляет пользователя в группу командой\n"
           "sudo usermod -aG " + group + tail;
}

std::string FormatPortBusy(const std::string& portName) {
    return "Порт " + portName + " занят другой программой (другой пульт или qorw-cli). Закройте ее и повторите.";
}

std::string PortRefusalText(const std::string& portName, const std::string& device, int error, RefusalForm form) {
    const bool line = form == RefusalForm::searchLine;
    if (error == EACCES || error == EPERM) {
        // The group comes from the device path, not from the display name shown to the user.
        const std::string group = DescribeDevice(device).group;
        return line ? portName + ": нет доступа, группа " + group + "\n" : FormatPortNotAllowed(portName, group);
    }
    if (error == EBUSY) return line ? portName + ": занят другой программой\n" : FormatPortBusy(portName);
    // Other errors give an empty line in the search form, so the refused list leaves those ports
    // out. When every line is empty, ConnectAtStartup falls back to the plain not-found text.
    return line ? std::string() : FormatCannotOpenPort(portName);
}

std::string FormatTrainerNotFoundWithRefused(const std::string& refusedLines) {
    // No separator is added between entries, because each refused line already ends with its own
    // newline.
    return std::string(kTrainerNotFoundText) + "\n\nЭти порты есть, но открыть их не удалось:\n" + refusedLines;
}

std::string FormatFoundOn(const std::string& portName) { return "Поиск тренажера... Найден на " + portName; }

std::string FormatSearchingTargets(const std::string& portName) { return "Порт " + portName + ". Поиск мишеней..."; }

const char* LinkStateMark(int state) {
    switch (state) {
        case kLinkBasic: return " O";
        case kLinkExtendedOne: return " S";
        case kLinkExtendedTwo: return " D";
        // Every other state, errors and unknown included, gets the same blank mark.
        default: return " _";
    }
}

std::string DetectionStatusText() {
    int live = 0;
    // Only states above zero count as live, so negative error states never add to the count.
    for (int t = 0; t < kTargetCount; ++t) live += g_linkState[t] > 0 ? 1 : 0;
    char head[64];
    // snprintf bounds the head to 64 bytes; with a count of 3 it reads "Найдено мишеней: 3.
    // Статус:".
    std::snprintf(head, sizeof head, "Найдено мишеней: %i. Статус:", live);
    std::string text = head;
    for (int t = 0; t < kTargetCount; ++t) text += LinkStateMark(g_linkState[t]);
    return text;
}

}  // namespace qorw
